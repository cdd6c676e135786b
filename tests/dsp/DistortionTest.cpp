#include "tests/dsp/ChainRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using korvo::test::ChainRig;
using korvo::test::ChainSettings;

namespace
{
constexpr double kPi = 3.141592653589793;

ChainSettings distortionOnly(bool crush, double level, double rate = 48000.0)
{
    ChainSettings s;
    s.sampleRate = rate;
    s.distortionMode = crush;
    s.distortionLevel = level;
    s.filterOn = false;
    return s;
}

// |H| in dB of a biquad at frequency f.
double responseDb(double b0, double b1, double b2, double a1, double a2, double f, double rate)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / rate);
    const auto h = (b0 + b1 * z1 + b2 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}
} // namespace

TEST(Waveshaper, LevelZeroIsTheExactIdentityAndLeavesTheEqAtRest)
{
    ChainRig rig(distortionOnly(false, 0.0));
    const auto signal = [](int i) { return 0.6 * std::sin(0.01 * i); };
    const auto out = rig.run(2000, signal);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(out.left[static_cast<size_t>(i)], signal(i));
    EXPECT_EQ(rig.dsp.eqX1[0][0], 0.0);
    EXPECT_EQ(rig.dsp.eqY1[1][2], 0.0);
}

TEST(Waveshaper, FullLevelClipsAtOneSixteenthBeforeTheSoftCurve)
{
    // A constant 0.5 settles through the EQ (close to unity at DC): g = 16 clips to 1/16, and the soft
    // curve gives 2/16 - 1/256; the EQ after the shaper leaves it within a few thousandths of a dB.
    ChainRig rig(distortionOnly(false, 1.0));
    const auto out = rig.run(96000, [](int) { return 0.5; });
    EXPECT_NEAR(out.left.back(), 0.12109375, 5e-5);
    EXPECT_NEAR(out.right.back(), 0.12109375, 5e-5);
}

TEST(Waveshaper, EqSectionsAreVoicedAtTwiceTheirNominalFrequencies)
{
    // The tangent takes the full angle, so each section centres at twice its nominal frequency: 90 Hz
    // for the 45 Hz sections, 7 kHz for the 3.5 kHz one. There the gain is the section's full cut/boost.
    CDSP dsp;
    const double rate = 48000.0;
    dsp.computeEqCoefficients(rate);
    struct Case
    {
        int section;
        double frequency, gainDb;
    };
    const Case cases[] = { { 0, 90.0, -16.0 }, { 1, 7000.0, -3.0 }, { 2, 90.0, 11.0 } };
    for (const auto& c : cases)
        for (int channel = 0; channel < 2; ++channel)
        {
            const int s = c.section;
            EXPECT_NEAR(responseDb(dsp.eqB0[channel][s], dsp.eqB1[channel][s], dsp.eqB2[channel][s],
                                   dsp.eqA1[channel][s], dsp.eqA2[channel][s], c.frequency, rate),
                        c.gainDb, 0.01)
                << "section " << s;
            EXPECT_NEAR(responseDb(dsp.eqB0[channel][s], dsp.eqB1[channel][s], dsp.eqB2[channel][s],
                                   dsp.eqA1[channel][s], dsp.eqA2[channel][s], 1e-3, rate),
                        0.0, 0.01)
                << "section " << s << " at DC";
        }
}

TEST(SendFilter, IsA100HzHighPassWithButterworthQuality)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        CDSP dsp;
        dsp.computeSendCoefficients(rate, true);
        for (int s = 0; s < 4; ++s)
        {
            EXPECT_NEAR(responseDb(dsp.hpB0[s], dsp.hpB1[s], dsp.hpB2[s], dsp.hpA1[s], dsp.hpA2[s], 100.0, rate),
                        -3.0103, 0.001);
            EXPECT_NEAR(responseDb(dsp.hpB0[s], dsp.hpB1[s], dsp.hpB2[s], dsp.hpA1[s], dsp.hpA2[s], 5000.0, rate), 0.0,
                        0.01);
        }
    }

    CDSP monoBlock;
    monoBlock.computeSendCoefficients(48000.0, false);
    EXPECT_NE(monoBlock.hpB0[1], 0.0);
    EXPECT_EQ(monoBlock.hpB0[2], 0.0); // the right pair is only set for stereo blocks
}

TEST(BitCrush, QuantisesTowardZeroInSteepsOf256)
{
    struct Case
    {
        double input, held;
    };
    const Case cases[] = {
        { 0.3, 76.0 / 256.0 }, { -0.3, -76.0 / 256.0 }, { 0.999, 255.0 / 256.0 }, { 1e12, 2147483647.0 / 256.0 }
    };
    for (const auto& c : cases)
    {
        ChainRig rig(distortionOnly(true, 1.0, 44100.0));
        rig.block({ c.input }, { c.input });
        EXPECT_EQ(rig.dsp.heldSample[0], c.held) << c.input;
        EXPECT_EQ(rig.dsp.heldSample[1], c.held) << c.input;
    }
}

TEST(BitCrush, FullLevelHoldsEachValueFor49SamplesAt44100)
{
    ChainRig rig(distortionOnly(true, 1.0, 44100.0));
    std::vector<double> held;
    for (int i = 0; i < 200; ++i)
    {
        rig.block({ 0.001 * i }, { 0.001 * i });
        held.push_back(rig.dsp.heldSample[0]);
    }
    // New values are taken at samples 0, 49, 98, ...
    for (int i = 1; i < 200; ++i)
        EXPECT_EQ(held[static_cast<size_t>(i)] != held[static_cast<size_t>(i - 1)], i % 49 == 0) << "sample " << i;
}

TEST(BitCrush, LevelZeroFollowsTheInput)
{
    ChainRig rig(distortionOnly(true, 0.0, 48000.0));
    const auto signal = [](int i) { return 0.4 * std::sin(0.003 * i); };
    const auto out = rig.run(4800, signal);
    for (int i = 100; i < 4800; i += 7)
        EXPECT_NEAR(out.left[static_cast<size_t>(i)], signal(i), 1e-9);
}
