/*
 * Synthesizes a four-bar drum and bass loop into a stereo buffer by adding voices sample by
 * sample. The kick is a sine whose pitch drops. A noise hit acts as a snare when it has a sine
 * body, or as a hat when its noise is high-passed. The bass is a saw through a one-pole low-pass
 * whose cutoff decays. makeDemoLoop places each bar's hits in time, and each helper adds into the
 * buffer, so overlapping notes sum. All noise hits share one seeded juce::Random, so the result
 * depends on call order and is identical on every run at a given rate.
 */
#include "tools/render/DemoLoop.h"

#include <cmath>

namespace korvo::render
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kBeatSeconds = 0.5; // 120 bpm
constexpr int kBars = 4;

void addKick(juce::AudioBuffer<float>& out, double rate, double at)
{
    // The start sample is truncated: at = 1.25 s and 48000 Hz gives sample 60000. Every voice
    // stops at the buffer's end instead of wrapping.
    const int start = static_cast<int>(at * rate);
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(0.35 * rate) && start + i < out.getNumSamples(); ++i)
    {
        const double t = i / rate;
        // Accumulating phase from the instantaneous frequency keeps the sweep continuous: it
        // starts at 45 + 110 = 155 Hz and falls toward 45 Hz.
        phase += kTwoPi * (45.0 + 110.0 * std::exp(-t * 30.0)) / rate;
        // The e^(-9t) decay leaves about 0.04 of the level at the 0.35 s end.
        const auto v = static_cast<float>(0.8 * std::sin(phase) * std::exp(-t * 9.0));
        for (int c = 0; c < out.getNumChannels(); ++c)
            out.addSample(c, start + i, v);
    }
}

void addNoiseHit(juce::AudioBuffer<float>& out, double rate, double at, double length, double decay, double gain,
                 double tone, juce::Random& random)
{
    const int start = static_cast<int>(at * rate);
    double low = 0.0;
    for (int i = 0; i < static_cast<int>(length * rate) && start + i < out.getNumSamples(); ++i)
    {
        const double t = i / rate;
        const double noise = random.nextDouble() * 2.0 - 1.0;
        low += 0.2 * (noise - low);
        // A positive tone selects a snare: a sine body at `tone` Hz that dies faster than the
        // noise.
        const double body = tone > 0.0 ? 0.5 * std::sin(kTwoPi * tone * t) * std::exp(-t * 25.0) : 0.0;
        const double bright = tone > 0.0 ? noise : noise - low; // hats keep only the top
        const auto v = static_cast<float>(gain * (bright + body) * std::exp(-t * decay));
        for (int c = 0; c < out.getNumChannels(); ++c)
            out.addSample(c, start + i, v * (c == 0 ? 1.0f : 0.9f));
    }
}

void addBassNote(juce::AudioBuffer<float>& out, double rate, double at, double length, double frequency)
{
    const int start = static_cast<int>(at * rate);
    double phase = 0.0, smoothed = 0.0;
    for (int i = 0; i < static_cast<int>(length * rate) && start + i < out.getNumSamples(); ++i)
    {
        const double t = i / rate;
        // Phase is kept as a fraction of a cycle in [0, 1), so the saw below spans [-1, 1).
        phase += frequency / rate;
        phase -= std::floor(phase);
        const double saw = 2.0 * phase - 1.0;
        const double cutoff = 0.02 + 0.25 * std::exp(-t * 12.0); // a plucked filter envelope
        // The cutoff acts as the smoothing coefficient. It starts at 0.27 and settles at 0.02, so
        // the note darkens as it sounds.
        smoothed += cutoff * (saw - smoothed);
        // min(1, t * 400) is a 2.5 ms linear attack, so the note does not start with a step.
        const double envelope = std::min(1.0, t * 400.0) * std::exp(-t * 3.0);
        const auto v = static_cast<float>(0.35 * smoothed * envelope);
        for (int c = 0; c < out.getNumChannels(); ++c)
            out.addSample(c, start + i, v);
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoLoop(double sampleRate)
{
    // 4 bars × 4 beats × 0.5 s = 8 s, or 384000 samples at 48000 Hz.
    const int samples = static_cast<int>(kBars * 4 * kBeatSeconds * sampleRate);
    juce::AudioBuffer<float> out(2, samples);
    // Clearing is needed because every helper adds into the buffer.
    out.clear();
    // A fixed seed makes the noise, and so the loop, identical on every run.
    juce::Random random(20261213);

    // E1, G1, A1 and D2, one root per bar, in a syncopated eighth-note figure.
    const double roots[kBars] = { 41.2, 49.0, 55.0, 73.42 };
    const int bassSteps[] = { 0, 3, 4, 6, 7 };

    for (int bar = 0; bar < kBars; ++bar)
    {
        const double barStart = bar * 4 * kBeatSeconds;
        // A two-step break: kick on 1 and the "and" of 3, snare on 2 and 4, hats on every eighth.
        addKick(out, sampleRate, barStart);
        // Beats are counted from 0, so 2.5 beats is the "and" of beat 3.
        addKick(out, sampleRate, barStart + 2.5 * kBeatSeconds);
        addNoiseHit(out, sampleRate, barStart + 1 * kBeatSeconds, 0.25, 14.0, 0.35, 190.0, random);
        addNoiseHit(out, sampleRate, barStart + 3 * kBeatSeconds, 0.25, 14.0, 0.35, 190.0, random);
        // Eighths fall every 0.25 s. The even ones, on the beat, are louder: 0.12 against 0.07.
        for (int eighth = 0; eighth < 8; ++eighth)
            addNoiseHit(out, sampleRate, barStart + eighth * 0.5 * kBeatSeconds, 0.06, 60.0,
                        eighth % 2 == 0 ? 0.12 : 0.07, 0.0, random);
        // Each note lasts 0.225 s, shorter than the 0.25 s eighth, so adjacent steps 3 and 4 do
        // not overlap.
        for (int step : bassSteps)
            addBassNote(out, sampleRate, barStart + step * 0.5 * kBeatSeconds, 0.45 * kBeatSeconds,
                        roots[bar] * (step == 6 ? 2.0 : 1.0));
    }
    return out;
}
} // namespace korvo::render
