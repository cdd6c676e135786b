/*
 * These tests drive the plug-in's processor through a ProcessorRig, which sets parameters, fakes
 * the host's play head and runs blocks made from one fixed two-sine signal. They check that the
 * master switch passes audio through bit for bit and that the float entry point matches the double
 * path rounded to float. They also check that subnormals never leave, and that delay lengths
 * follow the note values, half, double and the host tempo. Further tests cover how the tempo is
 * kept across blocks and preparations, that mono equals the left of a stereo run, and that
 * one-sample and empty blocks behave. The last check the display history, the output meter and the
 * display mapping.
 */
#include "tests/plugin/ProcessorRig.h"

#include "dsp/DisplayValue.h"

#include <gtest/gtest.h>

#include <cmath>

using korvo::test::ProcessorRig;

namespace
{
// Peaks stay below 0.4 + 0.2 = 0.6, so the input never reaches full scale; both frequencies are
// low, so the signal moves slowly from sample to sample.
double testSignal(int i)
{
    return 0.4 * std::sin(0.031 * i) + 0.2 * std::sin(0.0077 * i);
}

// Returns samples start to start + n - 1 of the test signal, so blocks cut with consecutive starts
// join into one continuous signal; a different start gives the right channel another phase.
std::vector<double> signalBlock(int start, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(testSignal(start + i));
    return v;
}

// Every stage busy: drive, a moving filter, loud echoes in reverse.
void engageEverything(ProcessorRig& rig)
{
    auto& p = rig.processor;
    rig.set(p.dbDistortion, 0.5f);
    rig.set(p.dbFilter, 0.3f);
    rig.set(p.dbDelay, 0.7f);
    rig.set(p.dbDelayRev, 1.0f);
}
} // namespace

TEST(BlockProcessing, MasterSwitchOffPassesEveryChannelThroughExactly)
{
    // Both states of the 1/4 stop are tried, so the bypass must also hold while a stop is asked
    // for; the check at the end requires the stop counter to stay at 0.
    for (const bool stopOn : { false, true })
    {
        ProcessorRig rig;
        engageEverything(rig);
        rig.set(rig.processor.dbStop1_4, stopOn ? 1.0f : 0.0f);
        rig.set(rig.processor.dbEnable, 0.0f);

        auto left = signalBlock(0, 512), right = signalBlock(1000, 512);
        // Copies of the input, compared with EXPECT_EQ on whole vectors, so any change of any bit
        // fails.
        const auto inLeft = left, inRight = right;
        rig.process(left, right);
        EXPECT_EQ(left, inLeft);
        EXPECT_EQ(right, inRight);

        // The same input goes a second time through the float entry point of the same rig, which
        // must also leave it untouched.
        std::vector<float> fl(inLeft.begin(), inLeft.end()), fr(inRight.begin(), inRight.end());
        const auto floatLeft = fl;
        rig.process(fl, fr);
        EXPECT_EQ(fl, floatLeft);
        EXPECT_EQ(rig.processor.stopSixteenths.load(), 0.0) << "no stop state moves";
    }
}

TEST(BlockProcessing, FloatEntryGivesTheDoubleResultRoundedToFloat)
{
    // Two rigs with the same settings, so their internal state advances in lockstep; twenty blocks
    // of 256 samples give the delay and filter time to fill up.
    ProcessorRig doubles, floats;
    engageEverything(doubles);
    engageEverything(floats);
    for (int b = 0; b < 20; ++b)
    {
        auto dl = signalBlock(b * 256, 256), dr = signalBlock(b * 256 + 7, 256);
        std::vector<float> fl, fr;
        for (size_t i = 0; i < dl.size(); ++i)
        {
            // Feed the double path the float-rounded input the float path sees.
            fl.push_back(static_cast<float>(dl[i]));
            fr.push_back(static_cast<float>(dr[i]));
            dl[i] = static_cast<double>(fl.back());
            dr[i] = static_cast<double>(fr.back());
        }
        doubles.process(dl, dr);
        floats.process(fl, fr);
        for (size_t i = 0; i < dl.size(); ++i)
        {
            // Each sample of the float path must equal the double path's result rounded to float;
            // ASSERT stops at the first mismatch and names its block and sample.
            ASSERT_EQ(fl[i], static_cast<float>(dl[i])) << "block " << b << " sample " << i;
            ASSERT_EQ(fr[i], static_cast<float>(dr[i])) << "block " << b << " sample " << i;
        }
    }
}

TEST(BlockProcessing, FloatOutputNeverCarriesSubnormals)
{
    ProcessorRig rig;
    // Both values lie below the smallest normal float (about 1.18e-38), so they are subnormal,
    // which the next line asserts before processing.
    std::vector<float> left(512, 1e-39f), right(512, -3e-39f);
    ASSERT_EQ(std::fpclassify(left[0]), FP_SUBNORMAL);
    rig.process(left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        // Each output sample must be zero, normal or otherwise classified, never subnormal.
        ASSERT_NE(std::fpclassify(left[i]), FP_SUBNORMAL) << "sample " << i;
        ASSERT_NE(std::fpclassify(right[i]), FP_SUBNORMAL) << "sample " << i;
    }
}

// Worked lengths: at 120 bpm a quarter note is 0.5 s, so 1/16 at 48 kHz is 6000 samples and halved
// 3000. A 1/4 is 24000, and doubled 48000. At 44.1 kHz a dotted 1/8 is 16537.5, truncated to
// 16537. At 90 bpm a 1/16 is 8000. At 0 or negative tempo the length is the whole buffer, 192000.
TEST(BlockProcessing, NoteValuesHalfDoubleAndTempoSetTheDelayLengths)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> leftSwitches;
        bool half, dbl;
        std::optional<double> bpm;
        bool hasPosition;
        double rate;
        double expectedLeftLength;
    };
    const Case cases[] = {
        { "1/8 and dotted 1/8: the longest wins",
          { "dbDelayL2", "dbDelayL3" },
          false,
          false,
          120.0,
          true,
          44100.0,
          16537 },
        { "no note value", {}, false, false, 120.0, true, 44100.0, 0 },
        { "1/4 doubled at 48 kHz", { "dbDelayL4" }, false, true, 120.0, true, 48000.0, 48000 },
        { "1/16 halved", { "dbDelayL1" }, true, false, 120.0, true, 48000.0, 3000 },
        { "both half and double: double wins", { "dbDelayL4" }, true, true, 120.0, true, 48000.0, 48000 },
        { "position without tempo: 120", { "dbDelayL1" }, false, false, std::nullopt, true, 48000.0, 6000 },
        { "no position: 120", { "dbDelayL1" }, false, false, 120.0, false, 48000.0, 6000 },
        { "host tempo 90", { "dbDelayL1" }, false, false, 90.0, true, 48000.0, 8000 },
        { "tempo 0 becomes 1 bpm: the whole buffer", { "dbDelayL1" }, false, false, 0.0, true, 48000.0, 192000 },
        { "negative tempo", { "dbDelayL1" }, false, false, -5.0, true, 48000.0, 192000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProcessorRig rig(c.rate);
        auto& p = rig.processor;
        // The left dotted 1/8 is on by default, so it is cleared first and only the listed
        // switches are on.
        rig.set(p.dbDelayL3, 0.0f);
        // Switches are found by their parameter ID among all the processor's parameters and set
        // fully on.
        for (const char* id : c.leftSwitches)
            for (auto* parameter : p.getParameters())
                if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
                    withId->getParameterID() == id)
                    parameter->setValueNotifyingHost(1.0f);
        rig.set(p.dbDelayHalf, c.half ? 1.0f : 0.0f);
        rig.set(p.dbDelayDouble, c.dbl ? 1.0f : 0.0f);
        rig.playHead.bpm = c.bpm;
        rig.playHead.hasPosition = c.hasPosition;

        rig.run(64, 64, testSignal);
        EXPECT_EQ(p.dsp->lastLength[0], c.expectedLeftLength);
        // The half switch must still read as the case set it, so processing, even with half and
        // double both on, writes nothing back into the parameter.
        EXPECT_EQ(p.dbDelayHalf->get(), c.half) << "the audio thread writes no parameter";
    }
}

// Hosts give the tempo only in some blocks (JUCE's LV2 wrapper only when the host sends a position): the
// blocks in between keep the latest tempo, also across a new preparation.
TEST(BlockProcessing, ABlockWithoutATempoKeepsTheLatestOne)
{
    struct Step
    {
        const char* what;
        bool hasPosition;
        std::optional<double> bpm;
        bool prepareFirst;
        double expectedLength; // 1/16 on the left at 48 kHz
    };
    // All steps share one rig, so each step's expectation depends on the tempo the earlier steps
    // left: at 150 bpm a 1/16 at 48 kHz is 60 / 150 / 4 × 48000 = 4800 samples.
    const Step steps[] = {
        { "no tempo yet: 120", true, std::nullopt, false, 6000 },
        { "the host gives 90", true, 90.0, false, 8000 },
        { "a position without tempo", true, std::nullopt, false, 8000 },
        { "no position at all", false, std::nullopt, false, 8000 },
        { "prepared again", true, std::nullopt, true, 8000 },
        { "the host gives 150", true, 150.0, false, 4800 },
        { "tempo 0: 1 bpm", true, 0.0, false, 192000 },
        { "and kept as 0", false, std::nullopt, false, 192000 },
    };
    ProcessorRig rig(48000.0, 64);
    auto& p = rig.processor;
    rig.set(p.dbDelayL3, 0.0f);
    rig.set(p.dbDelayL1, 1.0f);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.prepareFirst)
            rig.prepare(48000.0, 64);
        rig.playHead.hasPosition = step.hasPosition;
        rig.playHead.bpm = step.bpm;
        rig.run(64, 64, testSignal);
        EXPECT_EQ(p.dsp->lastLength[0], step.expectedLength);
    }
}

// Switched off, the plug-in still follows the host's tempo, so that it starts at that tempo when switched on.
TEST(BlockProcessing, TheTempoIsFollowedWhileSwitchedOff)
{
    ProcessorRig rig(48000.0, 64);
    auto& p = rig.processor;
    rig.set(p.dbDelayL3, 0.0f);
    rig.set(p.dbDelayL1, 1.0f);
    rig.set(p.dbEnable, 0.0f);
    rig.playHead.bpm = 90.0;
    // The first block, switched off, is the only one that gives the tempo of 90; the second,
    // switched on, gives none, so 8000 samples (1/16 at 90 bpm, not 6000 at 120) proves the tempo
    // was taken while off.
    rig.run(64, 64, testSignal);
    rig.set(p.dbEnable, 1.0f);
    rig.playHead.bpm = std::nullopt;
    rig.run(64, 64, testSignal);
    EXPECT_EQ(p.dsp->lastLength[0], 8000);
}

TEST(BlockProcessing, MonoLayoutMatchesTheLeftChannelOfAStereoRun)
{
    // Both sides identical, so that the stereo limiter's link changes nothing.
    ProcessorRig stereo(44100.0, 256, false), mono(44100.0, 256, true);
    for (auto* rig : { &stereo, &mono })
    {
        engageEverything(*rig);
        // Reverse is turned off, and the right note value is moved from its default 1/4 to a
        // dotted 1/8, which matches the left's default dotted 1/8.
        rig->set(rig->processor.dbDelayRev, 0.0f);
        rig->set(rig->processor.dbDelayR4, 0.0f);
        rig->set(rig->processor.dbDelayR3, 1.0f);
    }
    const auto stereoLeft = stereo.run(8192, 256, testSignal);
    const auto monoOut = mono.run(8192, 256, testSignal);
    // The two outputs must be equal sample for sample, with no tolerance.
    EXPECT_EQ(monoOut, stereoLeft);
}

TEST(BlockProcessing, OneSampleBlocksCompleteALengthChangeInEachBlock)
{
    // Blocks of one sample each: the default left dotted 1/8 at 120 bpm and 48 kHz is 0.375 s ×
    // 48000 = 18000 samples.
    ProcessorRig rig(48000.0, 1);
    rig.run(3, 1, testSignal);
    EXPECT_EQ(rig.processor.dsp->lastLength[0], 18000); // dotted 1/8 at 120 bpm
    // The left 1/4 goes on while the dotted 1/8 stays on; the longer value wins, giving 24000.
    rig.set(rig.processor.dbDelayL4, 1.0f);
    rig.run(1, 1, testSignal);
    EXPECT_EQ(rig.processor.dsp->lastLength[0], 24000);
    // The previous slot's tap length already holding 24000 shows the change completed within that
    // single one-sample block.
    EXPECT_EQ(rig.processor.dsp->tapLength[0][rig.processor.dsp->previousSlot[0]], 24000);
}

TEST(BlockProcessing, EmptyBlockTouchesNeitherSamplesNorDisplay)
{
    ProcessorRig rig;
    rig.run(512, 512, testSignal);
    const auto before = rig.processor.displayHistory.snapshot();
    // The 1/8 stop is engaged just before the empty block.
    rig.set(rig.processor.dbStop1_8, 1.0f);
    std::vector<double> left, right;
    left.reserve(1); // a host's zero-length block still comes with channel pointers
    right.reserve(1);
    rig.process(left, right);
    EXPECT_EQ(rig.processor.displayHistory.snapshot(), before);
    // A 1/8 stop counts as two sixteenths, so the stop state advanced even though no samples came.
    EXPECT_EQ(rig.processor.stopSixteenths.load(), 2.0);
    EXPECT_TRUE(rig.processor.tapeStop.fadeInDue()) << "the stop's bookkeeping still runs";
}

TEST(BlockProcessing, DisplayHistoryHoldsTheMappedOutputOfTheLast200Samples)
{
    // Processing runs in place, so after it left and right hold the output of 300 samples.
    ProcessorRig rig;
    engageEverything(rig);
    auto left = signalBlock(0, 300), right = signalBlock(0, 300);
    rig.process(left, right);
    const auto history = rig.processor.displayHistory.snapshot();
    for (size_t k = 0; k < 200; ++k)
    {
        // The history keeps the last 200 samples oldest first, so entry k belongs to sample 100 +
        // k; each entry is the mapped mid signal (left + right) / 2.
        const size_t i = 100 + k;
        EXPECT_EQ(history[k], korvo::displayValue((left[i] + right[i]) * 0.5)) << "entry " << k;
    }
    // The meter holds the last sample's mid signal, not mapped.
    EXPECT_EQ(rig.processor.outputMeter.load(), (left.back() + right.back()) * 0.5);
}

TEST(DisplayValue, MapsSilenceToTheMiddleWithASquareRootCurve)
{
    // Pairs of input and expected value: 0.5 + 0.5 × √0.25 = 0.75 and 0.5 - 0.5 × √0.25 = 0.25,
    // while inputs beyond ±1 stop at 1 and 0.
    const std::pair<double, double> cases[] = {
        { 0.0, 0.5 }, { 1.0, 1.0 }, { -1.0, 0.0 }, { 0.25, 0.75 }, { -0.25, 0.25 }, { 4.0, 1.0 }, { -9.0, 0.0 },
    };
    for (const auto& [m, v] : cases)
        EXPECT_EQ(korvo::displayValue(m), v) << m;
}
