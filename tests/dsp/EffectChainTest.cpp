/*
 * Tests of the whole effect chain, driven through ChainRig, which feeds each block to CDSP with
 * the settings held in ChainSettings. Each test builds a rig, sometimes presets a smoothed engine
 * value so the chain starts settled, then pushes a generated signal through run or block. It then
 * checks either the output samples or internal engine fields. The helpers peak and sine measure
 * and generate those signals.
 */
#include "tests/dsp/ChainRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using korvo::test::ChainRig;
using korvo::test::ChainSettings;

namespace
{
constexpr double kPi = 3.141592653589793;

// Largest absolute value from index `from` to the end, so the settling samples at the start are
// skipped; an empty range gives 0.
double peak(const std::vector<double>& v, size_t from)
{
    double p = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

// Captures by value and takes the sample index, the form run expects; sample i lies at time i /
// rate.
auto sine(double frequency, double amplitude, double rate)
{
    return [=](int i) { return amplitude * std::sin(2.0 * kPi * frequency * i / rate); };
}
} // namespace

// Bit-exact comparison: at half scale, no stage of the default chain may change a single sample.
TEST(EffectChain, QuietSignalPassesANeutralChainUnchanged)
{
    ChainRig rig;
    const auto out = rig.run(4800, sine(440.0, 0.5, 48000.0));
    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ(out.left[static_cast<size_t>(i)], sine(440.0, 0.5, 48000.0)(i)) << "sample " << i;
}

TEST(EffectChain, LimiterHoldsAFullScaleSineAtMinusOneDecibel)
{
    ChainRig rig;
    const auto out = rig.run(48000, sine(1000.0, 1.0, 48000.0));
    // Only the last 10000 samples are measured, so the limiter has settled; -1 dB is a peak of
    // about 0.891.
    EXPECT_NEAR(20.0 * std::log10(peak(out.left, 38000)), -1.0, 0.05);
}

TEST(EffectChain, LimiterLinksTheChannelsSoTheImageStaysCentred)
{
    ChainRig rig;
    std::vector<double> hot(4800, 1.0), quiet(4800, 0.1);
    // A single block of 4800 samples, with the left channel at full scale and the right at 0.1.
    const auto out = rig.block(hot, quiet);
    // Equal output/input ratios on both channels mean one shared gain; the final left value below
    // 0.95 shows that gain reduction really happened.
    for (size_t i = 0; i < hot.size(); i += 97)
        EXPECT_DOUBLE_EQ(out.right[i] / 0.1, out.left[i] / 1.0) << "sample " << i;
    EXPECT_LT(out.left.back(), 0.95);
}

TEST(EffectChain, MonoNeverWritesTheRightOutputAndMetersHalfTheLeft)
{
    ChainSettings mono;
    mono.mono = true;
    ChainRig rig(mono);
    // block copies the right input into the right output first, so if DoProcess never writes it,
    // the 42.0 sentinel survives.
    std::vector<double> in(64, 0.25), sentinel(64, 42.0);
    const auto out = rig.block(in, sentinel);
    EXPECT_EQ(out.right, sentinel);
    EXPECT_EQ(rig.dsp.outputMeter, out.left.back() * 0.5);
    EXPECT_EQ(rig.dsp.limiterSmoothed[1], 0.0);
    EXPECT_EQ(rig.dsp.limiterPeak[1], 0.0);
}

TEST(EffectChain, NeutralFilterPassesTheSignalAndEitherLinkMutesTheEcho)
{
    // Each case turns on exactly one link, with the filter knob at its default 0.5.
    for (const auto& [hp, lp] : { std::pair { true, false }, std::pair { false, true } })
    {
        ChainSettings s;
        s.highPassLink = hp;
        s.lowPassLink = lp;
        s.delayLevel = 0.8;
        s.delayOn = true;
        ChainRig rig(s);
        rig.run(4800, sine(200.0, 0.3, 48000.0));
        // At the knob's rest position either link drives the echo to silence, and both filter
        // states stay at zero.
        EXPECT_LT(rig.dsp.delayLevelSmoothed, 1e-20) << "hp " << hp << " lp " << lp;
        EXPECT_EQ(rig.dsp.lowPassState1[0], 0.0);
        EXPECT_EQ(rig.dsp.highPassState1[0], 0.0);
    }
}

TEST(EffectChain, WithTheFilterOffTheEchoLevelFollowsTheDelayKnobAlone)
{
    ChainSettings s;
    s.filterOn = false;
    s.filterLevel = 0.0;
    // Both links are on, but with the filter off they must not touch the 0.7 echo level.
    s.highPassLink = s.lowPassLink = true;
    s.delayLevel = 0.7;
    ChainRig rig(s);
    rig.run(4800, [](int) { return 0.0; });
    EXPECT_NEAR(rig.dsp.delayLevelSmoothed, 0.7, 1e-12);
}

TEST(EffectChain, LinksTurnTheFilterKnobIntoAnEchoLevel)
{
    struct Case
    {
        double filter;
        bool hp, lp;
        double echo;
    };
    const Case cases[] = {
        { 0.0, false, true, 1.0 },   // lowest setting, low-pass link: full echo
        { 1.0, true, false, 1.0 },   // highest setting, high-pass link: full echo
        { 0.0, true, false, 0.25 },  // a link has no effect in the other direction
        { 0.755, true, false, 0.5 }, // halfway up the high-pass region
    };
    for (const auto& c : cases)
    {
        ChainSettings s;
        s.filterLevel = c.filter;
        s.highPassLink = c.hp;
        s.lowPassLink = c.lp;
        s.delayLevel = 0.25;
        ChainRig rig(s);
        // Presetting the smoothed value skips the knob ramp, so the echo level after 200 ms of
        // silence depends on the knob position alone.
        rig.dsp.filterLevelSmoothed = c.filter; // start at the knob position
        rig.run(9600, [](int) { return 0.0; });
        EXPECT_NEAR(rig.dsp.delayLevelSmoothed, c.echo, 1e-9) << "filter " << c.filter;
    }
}

TEST(EffectChain, FilterExtremesAreALowPassAndAHighPass)
{
    const double rate = 48000.0;
    struct Case
    {
        double filter, frequency;
        bool attenuated;
    };
    // Knob at 0 passes 40 Hz and cuts 5 kHz; knob at 1 does the opposite.
    const Case cases[] = { { 0.0, 40.0, false }, { 0.0, 5000.0, true }, { 1.0, 40.0, true }, { 1.0, 15000.0, false } };
    for (const auto& c : cases)
    {
        ChainSettings s;
        s.filterLevel = c.filter;
        ChainRig rig(s);
        rig.dsp.filterLevelSmoothed = c.filter;
        const auto out = rig.run(48000, sine(c.frequency, 0.1, rate));
        const double gainDb = 20.0 * std::log10(peak(out.left, 24000) / 0.1);
        if (c.attenuated)
            EXPECT_LT(gainDb, -20.0) << "filter " << c.filter << " at " << c.frequency << " Hz";
        else
            EXPECT_GT(gainDb, -6.0) << "filter " << c.filter << " at " << c.frequency << " Hz";
    }
}

TEST(EffectChain, MutedDelayLeavesTheFilterOutputExactAndKeepsTheLineRunning)
{
    ChainSettings s;
    s.delayLevel = 1.0;
    // Level at full but the delay switched off: the output must match the input exactly, yet the
    // buffer must still receive the signal.
    s.delayOn = false;
    ChainRig rig(s);
    const auto out = rig.run(9600, sine(300.0, 0.5, 48000.0));
    for (int i = 0; i < 9600; i += 11)
        ASSERT_EQ(out.left[static_cast<size_t>(i)], sine(300.0, 0.5, 48000.0)(i));

    double written = 0.0;
    for (int i = 0; i < 9600; ++i)
        written = std::max(written, std::fabs(rig.dsp.delayBuffer[0].get()[i]));
    EXPECT_GT(written, 0.1);
}

TEST(EffectChain, DelayLengthsFollowTempoAndNoteValue)
{
    struct Case
    {
        double sixteenths, tempo, rate;
        double length;
    };
    // The expected lengths are sixteenths x 60 / (4 x tempo) seconds, truncated: 1 x 44100 x 0.125
    // = 5512.5 gives 5512. 192000 is the 48 kHz buffer length, the ceiling.
    const Case cases[] = {
        { 1.0, 120.0, 44100.0, 5512 },    // a sixteenth
        { 3.0, 120.0, 44100.0, 16537 },   // a dotted eighth
        { 8.0, 120.0, 48000.0, 48000 },   // a half note: 8 x 125 ms
        { 0.5, 120.0, 48000.0, 3000 },    // a halved sixteenth
        { 0.0, 120.0, 48000.0, 0 },       // no note value
        { 8.0, 30.0, 48000.0, 192000 },   // at 30 bpm the longest length fills the buffer
        { 8.0, 1e-300, 48000.0, 192000 }, // an absurd tempo saturates instead of overflowing
    };
    for (const auto& c : cases)
    {
        ChainSettings s;
        s.sampleRate = c.rate;
        s.tempo = c.tempo;
        s.leftSixteenths = c.sixteenths;
        ChainRig rig(s);
        // One 16-sample block is enough to set lastLength; only the left channel is checked.
        rig.block(std::vector<double>(16, 0.0), std::vector<double>(16, 0.0));
        EXPECT_EQ(rig.dsp.lastLength[0], c.length) << c.sixteenths << " sixteenths at " << c.tempo << " bpm";
    }
}

TEST(EffectChain, FirstCallComputesEveryRateDependentCoefficient)
{
    // The expected values are exp(-1000 / (ms x rate)), compared exactly: 6 ms for the filter, 2
    // ms for the delay, 1 ms attack and 500 ms release for the limiter.
    ChainRig rig;
    rig.block({ 0.0 }, { 0.0 });
    EXPECT_EQ(rig.dsp.lastSampleRate, 48000.0);
    EXPECT_EQ(rig.dsp.limiterRate, 48000.0);
    EXPECT_EQ(rig.dsp.filterSmoothing, std::exp(-1000.0 / (6.0 * 48000.0)));
    EXPECT_EQ(rig.dsp.delaySmoothing, std::exp(-1000.0 / 96000.0));
    EXPECT_EQ(rig.dsp.limiterAttack, std::exp(-1000.0 / 48000.0));
    EXPECT_EQ(rig.dsp.limiterRelease, std::exp(-1000.0 / (500.0 * 48000.0)));
}

// A non-finite host sample must not stay in the filter's integrators or the bit-crusher's smoothing.
TEST(EffectChain, NonFiniteInputIsSilenceAndTheChainRecovers)
{
    const double bad[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity() };
    // Each bad value is tried in both distortion modes, after 4800 warm-up samples with the delay
    // on, so every state already holds signal.
    for (const bool crush : { false, true })
        for (const double value : bad)
        {
            ChainSettings s;
            s.filterLevel = 0.2;
            s.distortionMode = crush;
            s.distortionLevel = 0.3;
            s.delayOn = true;
            s.delayLevel = 0.5;
            ChainRig rig(s);
            rig.dsp.filterLevelSmoothed = 0.2;
            rig.run(4800, sine(100.0, 0.3, 48000.0));

            std::vector<double> in(256, 0.2);
            // One bad sample at index 10 of a 0.2 block: its own output must be finite. Afterwards
            // the chain must give finite, audible output (peak above 0.01), not stay silent.
            in[10] = value;
            const auto hit = rig.block(in, in);
            EXPECT_TRUE(std::isfinite(hit.left[10]));
            const auto after = rig.run(4800, sine(100.0, 0.3, 48000.0));
            EXPECT_TRUE(std::isfinite(after.left.back()));
            EXPECT_GT(peak(after.left, 2400), 0.01) << (crush ? "crush " : "waveshaper ") << value;
        }
}
