#include "tools/render/RenderPlot.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace korvo::render
{
namespace
{
constexpr int kWidth = 1200;
constexpr int kWaveHeight = 180;
constexpr int kSpectrumHeight = 260;
constexpr int kMargin = 24;
constexpr int kFftOrder = 11;
constexpr int kFftSize = 1 << kFftOrder;
constexpr double kTopFrequency = 16000.0;

const juce::Colour kBackground { 0xff15171c };
const juce::Colour kPanel { 0xff1f232b };
const juce::Colour kWave { 0xff6fd3c7 };
const juce::Colour kText { 0xffc9ced8 };

// Min/max per pixel column of the channel average.
void drawWaveform(juce::Graphics& g, const juce::AudioBuffer<float>& audio, juce::Rectangle<int> area)
{
    g.setColour(kPanel);
    g.fillRect(area);
    const int samples = audio.getNumSamples();
    if (samples == 0)
        return;
    g.setColour(kWave);
    const float mid = static_cast<float>(area.getCentreY());
    const float half = static_cast<float>(area.getHeight()) * 0.5f;
    for (int x = 0; x < area.getWidth(); ++x)
    {
        const int from = static_cast<int>(static_cast<juce::int64>(samples) * x / area.getWidth());
        const int to =
            std::max(from + 1, static_cast<int>(static_cast<juce::int64>(samples) * (x + 1) / area.getWidth()));
        float lo = 0.0f, hi = 0.0f;
        for (int i = from; i < std::min(to, samples); ++i)
        {
            float v = 0.0f;
            for (int c = 0; c < audio.getNumChannels(); ++c)
                v += audio.getSample(c, i);
            v /= static_cast<float>(audio.getNumChannels());
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        g.drawVerticalLine(area.getX() + x, mid - hi * half, mid - lo * half + 1.0f);
    }
}

juce::Colour heat(float level) // 0..1
{
    return juce::Colour::fromHSV(0.7f - 0.7f * level, 0.85f, std::sqrt(level), 1.0f);
}

void drawSpectrogram(juce::Graphics& g, const juce::AudioBuffer<float>& audio, double rate, juce::Rectangle<int> area)
{
    g.setColour(kPanel);
    g.fillRect(area);
    const int samples = audio.getNumSamples();
    if (samples < kFftSize)
        return;

    juce::dsp::FFT fft(kFftOrder);
    juce::dsp::WindowingFunction<float> window(kFftSize, juce::dsp::WindowingFunction<float>::hann);
    std::vector<float> frame(2 * kFftSize);
    const int bins = std::min(kFftSize / 2, static_cast<int>(kTopFrequency / (rate / kFftSize)));

    for (int x = 0; x < area.getWidth(); ++x)
    {
        const int start = static_cast<int>(static_cast<juce::int64>(samples - kFftSize) * x / area.getWidth());
        std::fill(frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < kFftSize; ++i)
            for (int c = 0; c < audio.getNumChannels(); ++c)
                frame[static_cast<size_t>(i)] +=
                    audio.getSample(c, start + i) / static_cast<float>(audio.getNumChannels());
        window.multiplyWithWindowingTable(frame.data(), kFftSize);
        fft.performFrequencyOnlyForwardTransform(frame.data());

        for (int y = 0; y < area.getHeight(); ++y)
        {
            const int bin = std::max(1, bins * (area.getHeight() - 1 - y) / area.getHeight());
            const float magnitude = frame[static_cast<size_t>(bin)] / (kFftSize * 0.25f);
            const float db = juce::Decibels::gainToDecibels(magnitude, -100.0f);
            g.setColour(heat(juce::jlimit(0.0f, 1.0f, (db + 100.0f) / 100.0f)));
            g.fillRect(area.getX() + x, area.getY() + y, 1, 1);
        }
    }
}
} // namespace

juce::Image drawRenderPlot(const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                           double sampleRate)
{
    const int column = (kWidth - 3 * kMargin) / 2;
    const int height = 2 * kMargin + kWaveHeight + kSpectrumHeight + kMargin / 2;
    juce::Image image(juce::Image::RGB, kWidth, height, true);
    juce::Graphics g(image);
    g.fillAll(kBackground);
    g.setFont(juce::FontOptions(14.0f));

    const juce::AudioBuffer<float>* sides[2] = { &input, &output };
    const char* titles[2] = { "input", "output (Korvo)" };
    for (int side = 0; side < 2; ++side)
    {
        const int x = kMargin + side * (column + kMargin);
        g.setColour(kText);
        g.drawText(titles[side], x, 4, column, kMargin - 6, juce::Justification::centredLeft);
        drawWaveform(g, *sides[side], { x, kMargin, column, kWaveHeight });
        g.setColour(kText);
        g.drawText("spectrogram 0 - 16 kHz", x, kMargin + kWaveHeight + 4, column, kMargin - 6,
                   juce::Justification::centredLeft);
        drawSpectrogram(g, *sides[side], sampleRate, { x, 2 * kMargin + kWaveHeight, column, kSpectrumHeight });
    }
    return image;
}
} // namespace korvo::render
