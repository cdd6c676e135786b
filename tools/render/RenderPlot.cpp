/*
 * Draws an image of a render in two columns, input on the left and output on the right. Each
 * column has a waveform, a spectrogram up to 16 kHz and an axis in seconds, and a colour legend
 * sits under the output column. Both columns share one time scale, the longer buffer's sample
 * count, so the shorter side ends early. Stop marks, given in samples, are laid only over the
 * output column. spectrogramColour maps a level from 0 to 1 to the colour that the spectrogram and
 * the legend both use.
 */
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
constexpr int kAxisHeight = 18;
constexpr int kLegendHeight = 34;
// Anything quieter than this is drawn in the lowest colour.
constexpr float kFloorDb = -100.0f;

const juce::Colour kBackground { 0xff15171c };
const juce::Colour kPanel { 0xff1f232b };
const juce::Colour kWave { 0xff6fd3c7 };
const juce::Colour kText { 0xffc9ced8 };
const juce::Colour kStopMark { 0xffff9f1c };

// Min/max per pixel column of the channel average; the panel spans `shown` samples (both sides of the
// picture share one time axis, so the shorter side ends early).
void drawWaveform(juce::Graphics& g, const juce::AudioBuffer<float>& audio, juce::int64 shown,
                  juce::Rectangle<int> area)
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
        // Samples per column are shown / width: 384000 samples over 564 px gives about 680 per
        // column.
        const int from = static_cast<int>(shown * x / area.getWidth());
        // Each column covers at least one sample, even when there are fewer samples than pixels.
        const int to = std::max(from + 1, static_cast<int>(shown * (x + 1) / area.getWidth()));
        if (from >= samples)
            break;
        // Starting both at 0 makes every line cross the centre.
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
        // y runs downward, so the sample extremes are negated. The +1 keeps flat stretches one
        // pixel tall.
        g.drawVerticalLine(area.getX() + x, mid - hi * half, mid - lo * half + 1.0f);
    }
}

void drawSpectrogram(juce::Graphics& g, const juce::AudioBuffer<float>& audio, juce::int64 shown, double rate,
                     juce::Rectangle<int> area)
{
    g.setColour(kPanel);
    g.fillRect(area);
    const int samples = audio.getNumSamples();
    // A buffer shorter than one FFT frame leaves a blank panel.
    if (samples < kFftSize)
        return;

    juce::dsp::FFT fft(kFftOrder);
    juce::dsp::WindowingFunction<float> window(kFftSize, juce::dsp::WindowingFunction<float>::hann);
    // performFrequencyOnlyForwardTransform needs a buffer twice the FFT size.
    std::vector<float> frame(2 * kFftSize);
    // At 48000 Hz a bin is 23.4375 Hz wide, so 16 kHz is bin 682. At rates up to 32000 Hz the
    // limit is half the FFT size.
    const int bins = std::min(kFftSize / 2, static_cast<int>(kTopFrequency / (rate / kFftSize)));

    for (int x = 0; x < area.getWidth(); ++x)
    {
        const auto centre = shown * x / area.getWidth();
        if (centre >= samples)
            break;
        // The frame is centred on the column's sample and clamped inside the buffer, so the first
        // column starts at 0.
        const int start = static_cast<int>(juce::jlimit<juce::int64>(0, samples - kFftSize, centre - kFftSize / 2));
        std::fill(frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < kFftSize; ++i)
            for (int c = 0; c < audio.getNumChannels(); ++c)
                frame[static_cast<size_t>(i)] +=
                    audio.getSample(c, start + i) / static_cast<float>(audio.getNumChannels());
        window.multiplyWithWindowingTable(frame.data(), kFftSize);
        fft.performFrequencyOnlyForwardTransform(frame.data());

        for (int y = 0; y < area.getHeight(); ++y)
        {
            // Rows map linearly to bins, with the top row highest. Bin 0 is skipped.
            const int bin = std::max(1, bins * (area.getHeight() - 1 - y) / area.getHeight());
            // Dividing by N/4 makes a full-scale sine read near 0 dB: N/2 for one side of the
            // spectrum, times the Hann window's mean gain of 0.5.
            const float magnitude = frame[static_cast<size_t>(bin)] / (kFftSize * 0.25f);
            const float db = juce::Decibels::gainToDecibels(magnitude, kFloorDb);
            // The dB value maps to a level: -40 dB gives (−40 + 100) / 100 = 0.6.
            g.setColour(spectrogramColour(juce::jlimit(0.0f, 1.0f, (db - kFloorDb) / -kFloorDb)));
            g.fillRect(area.getX() + x, area.getY() + y, 1, 1);
        }
    }
}
// Seconds under a panel, at a step that leaves room for the labels.
void drawTimeAxis(juce::Graphics& g, double seconds, juce::Rectangle<int> area)
{
    double step = 0.1;
    // The first step giving at most 8 intervals wins: an 8 s render gets 1 s ticks. Past 4800 s,
    // the last candidate stays.
    for (const double candidate : { 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0 })
    {
        step = candidate;
        if (seconds / candidate <= 8.0)
            break;
    }
    g.setColour(kText);
    // The epsilon lets a last tick that lands on the end survive rounding error from the repeated
    // addition.
    for (double t = 0.0; t <= seconds + 1e-9; t += step)
    {
        const int x = area.getX() + juce::roundToInt(t / seconds * area.getWidth());
        g.drawVerticalLine(x, static_cast<float>(area.getY()), static_cast<float>(area.getY() + 4));
        g.drawText(juce::String(t, step < 1.0 ? 1 : 0) + " s", x - 30, area.getY() + 3, 60, area.getHeight() - 3,
                   juce::Justification::centred);
    }
}

// The spectrogram's colours from -100 dB to 0 dB, labelled every 20 dB.
void drawLegend(juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto bar = area.removeFromTop(12);
    for (int x = 0; x < bar.getWidth(); ++x)
    {
        // Dividing by width − 1 gives the last pixel level 1.
        g.setColour(spectrogramColour(static_cast<float>(x) / static_cast<float>(bar.getWidth() - 1)));
        g.fillRect(bar.getX() + x, bar.getY(), 1, bar.getHeight());
    }
    g.setColour(kText);
    for (int db = static_cast<int>(kFloorDb); db <= 0; db += 20)
    {
        // -60 dB sits 0.4 of the way across the bar.
        const int x =
            bar.getX() + (db - static_cast<int>(kFloorDb)) * (bar.getWidth() - 1) / static_cast<int>(-kFloorDb);
        g.drawText(juce::String(db) + " dB", x - 30, area.getY() + 2, 60, area.getHeight() - 2,
                   juce::Justification::centred);
    }
}

void drawStops(juce::Graphics& g, const std::vector<PlotMark>& stops, juce::int64 shown, juce::Rectangle<int> area)
{
    for (const auto& stop : stops)
    {
        // Samples are clamped to [0, shown], so a stop past the end is drawn at the right edge.
        const auto xOf = [&](juce::int64 sample) {
            return area.getX() +
                   static_cast<int>(juce::jlimit<juce::int64>(0, shown, sample) * area.getWidth() / shown);
        };
        const int from = xOf(stop.start), to = xOf(stop.end);
        g.setColour(kStopMark.withAlpha(0.18f));
        // A stop that is empty or shorter than a pixel still shows one pixel.
        g.fillRect(from, area.getY(), std::max(1, to - from), area.getHeight());
        g.setColour(kStopMark);
        g.drawVerticalLine(from, static_cast<float>(area.getY()), static_cast<float>(area.getBottom()));
        g.drawText(stop.label, from + 3, area.getY() + 2, 60, 14, juce::Justification::centredLeft);
    }
}
} // namespace

juce::Colour spectrogramColour(float level)
{
    // Hue runs from 0.7 at the floor down to 0 at full level. sqrt(level) as brightness keeps
    // quiet levels visible but dark.
    return juce::Colour::fromHSV(0.7f - 0.7f * level, 0.85f, std::sqrt(level), 1.0f);
}

juce::Image drawRenderPlot(const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                           double sampleRate, const std::vector<PlotMark>& stops)
{
    // (1200 − 72) / 2 = 564 px per column.
    const int column = (kWidth - 3 * kMargin) / 2;
    const int spectrumTop = 2 * kMargin + kWaveHeight;
    const int axisTop = spectrumTop + kSpectrumHeight;
    // 228 + 260 gives axisTop 488, and 488 + 18 + 34 + 12 gives a height of 552 px.
    const int height = axisTop + kAxisHeight + kLegendHeight + kMargin / 2;
    juce::Image image(juce::Image::RGB, kWidth, height, true);
    juce::Graphics g(image);
    g.fillAll(kBackground);
    g.setFont(juce::FontOptions(14.0f));

    // A floor of 1 sample keeps the divisions by `shown` in drawStops and elsewhere away from
    // zero.
    const auto shown = static_cast<juce::int64>(std::max({ input.getNumSamples(), output.getNumSamples(), 1 }));
    const juce::AudioBuffer<float>* sides[2] = { &input, &output };
    const char* titles[2] = { "input", "output (Korvo)" };
    for (int side = 0; side < 2; ++side)
    {
        const int x = kMargin + side * (column + kMargin);
        g.setColour(kText);
        g.drawText(titles[side], x, 4, column, kMargin - 6, juce::Justification::centredLeft);
        drawWaveform(g, *sides[side], shown, { x, kMargin, column, kWaveHeight });
        g.setColour(kText);
        g.drawText("spectrogram 0 - 16 kHz", x, kMargin + kWaveHeight + 4, column, kMargin - 6,
                   juce::Justification::centredLeft);
        drawSpectrogram(g, *sides[side], shown, sampleRate, { x, spectrumTop, column, kSpectrumHeight });
        drawTimeAxis(g, static_cast<double>(shown) / sampleRate, { x, axisTop, column, kAxisHeight });
        // Stops are marked on the output column only.
        if (side == 1)
        {
            drawStops(g, stops, shown, { x, kMargin, column, kWaveHeight });
            drawStops(g, stops, shown, { x, spectrumTop, column, kSpectrumHeight });
        }
    }
    // The legend is half a column wide, under the output column.
    drawLegend(g, { kMargin + column + kMargin, axisTop + kAxisHeight + 4, column / 2, kLegendHeight - 4 });
    return image;
}
} // namespace korvo::render
