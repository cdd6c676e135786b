#include "tests/plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using korvo::test::ProcessorRig;

// Hosts prepare a playing plug-in again on every device or buffer-size change, and some at every
// transport start. A loud sine with loud echoes must come out of that without a burst: the delay line
// starts again from an empty buffer at its own length instead of fading in from a zero-length tap.
namespace
{
struct PrepareCase
{
    int blockSize;
    float echoLevel;
    int note; // 1: 1/16, 2: 1/8, 3: dotted 1/8, 4: 1/4
    bool doubled;
    double rate;
    double rateAfter;
};

constexpr PrepareCase kCases[] = {
    { 512, 1.0f, 4, false, 48000.0, 48000.0 },  { 4096, 1.0f, 4, false, 44100.0, 44100.0 },
    { 64, 1.0f, 4, false, 44100.0, 44100.0 },   { 4096, 1.0f, 4, false, 48000.0, 48000.0 },
    { 1, 1.0f, 1, false, 48000.0, 48000.0 },    { 32, 0.5f, 3, false, 48000.0, 48000.0 },
    { 441, 1.0f, 2, true, 44100.0, 48000.0 },   { 1024, 0.7f, 3, false, 48000.0, 96000.0 },
    { 2048, 1.0f, 1, true, 96000.0, 44100.0 },  { 4096, 0.3f, 4, true, 44100.0, 192000.0 },
    { 100, 1.0f, 4, false, 192000.0, 48000.0 }, { 7, 1.0f, 3, false, 44100.0, 44100.0 },
};

constexpr double kSineHz = 100.0;

void setUpEcho(ProcessorRig& rig, const PrepareCase& c)
{
    auto& p = rig.processor;
    rig.set(p.dbDelayEnable, 1.0f);
    rig.set(p.dbDelay, c.echoLevel);
    rig.set(p.dbDelayDouble, c.doubled ? 1.0f : 0.0f);
    juce::RangedAudioParameter* const left[] = { p.dbDelayL1, p.dbDelayL2, p.dbDelayL3, p.dbDelayL4 };
    juce::RangedAudioParameter* const right[] = { p.dbDelayR1, p.dbDelayR2, p.dbDelayR3, p.dbDelayR4 };
    for (int n = 1; n <= 4; ++n)
    {
        rig.set(left[n - 1], n == c.note ? 1.0f : 0.0f);
        rig.set(right[n - 1], n == c.note ? 1.0f : 0.0f);
    }
}

// A 0 dBFS sine whose phase runs on across a change of rate, as a host's audio does.
struct Sine
{
    double phase = 0.0;

    std::vector<double> play(ProcessorRig& rig, double rate, int blockSize, double seconds)
    {
        const int samples = static_cast<int>(seconds * rate);
        const double start = phase;
        const double increment = 2.0 * M_PI * kSineHz / rate;
        phase += samples * increment;
        return rig.run(samples, blockSize, [&](int i) { return std::sin(start + i * increment); });
    }
};

// When the first echo comes back at 120 bpm: the note, doubled if so.
double echoSeconds(const PrepareCase& c)
{
    constexpr double kSixteenths[] = { 1.0, 2.0, 3.0, 4.0 };
    return kSixteenths[c.note - 1] * (c.doubled ? 2.0 : 1.0) * 0.125;
}

double peak(const std::vector<double>& samples)
{
    double highest = 0.0;
    for (const double sample : samples)
        highest = std::max(highest, std::abs(sample));
    return highest;
}

std::string describe(const PrepareCase& c)
{
    return std::to_string(c.blockSize) + "-sample blocks, echo " + std::to_string(c.echoLevel) + ", note " +
           std::to_string(c.note) + (c.doubled ? " doubled" : "") + ", " + std::to_string(c.rate) + " Hz then " +
           std::to_string(c.rateAfter) + " Hz";
}
} // namespace

TEST(PrepareAgain, PlaysTheDrySoundThroughTheLimiterUntilTheFirstEchoReturns)
{
    for (const auto& c : kCases)
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            // How loud the burst was depended on where in the sine's cycle the prepare fell.
            SCOPED_TRACE(describe(c) + ", prepared " + std::to_string(eighth) + "/8 into a cycle");
            ProcessorRig rig(c.rate, c.blockSize);
            setUpEcho(rig, c);
            Sine sine;
            sine.play(rig, c.rate, c.blockSize, 1.0 + eighth / (8.0 * kSineHz));

            rig.prepare(c.rateAfter, c.blockSize);
            const auto after = sine.play(rig, c.rateAfter, c.blockSize, echoSeconds(c));

            // The delay line starts again empty, so until its first echo the output is the dry sine through
            // the limiter, whose 1 ms attack lets the first moment of a sound through as it comes in (the
            // sine's own 0 dBFS peak) and never more.
            EXPECT_LE(peak(after), 1.0);
        }
}
