#include "tests/plugin/ProcessorRig.h"

#include "dsp/DisplayValue.h"
#include "plugin/TapeStop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using korvo::test::ProcessorRig;

namespace
{
// A quiet, steady tone: the chain leaves it alone apart from the default dotted-1/8 echo being muted.
double tone(int i)
{
    return 0.3 * std::sin(0.02 * i);
}

// The stop replays what the chain produced; a second processor without a stop provides that.
struct StopRigs
{
    explicit StopRigs(double rate = 44100.0, int block = 512, bool mono = false)
        : stopped(rate, block, mono), reference(rate, block, mono)
    {
    }

    ProcessorRig stopped, reference;
};

size_t firstSilentFrom(const std::vector<double>& v)
{
    size_t lastNonZero = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] != 0.0)
            lastNonZero = i;
    return lastNonZero + 1;
}
} // namespace

TEST(StopEffect, QuarterStopAt120SlowsToAHaltIn22050SamplesThenFadesWithinABlock)
{
    ProcessorRig rig(44100.0, 512);
    rig.run(4096, 512, tone);
    rig.set(rig.processor.dbStop1_4, 1.0f);
    const auto out = rig.run(44100, 512, [](int i) { return tone(4096 + i); });

    EXPECT_EQ(rig.processor.stopSixteenths.load(), 4.0);
    const size_t silentFrom = firstSilentFrom(out);
    EXPECT_GT(silentFrom, 22050u);
    EXPECT_LE(silentFrom, 22050u + 512u + 1u);
    for (size_t i = silentFrom; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0);
    // Slowing down: playback has covered about S / 1.95 samples of the recording when it stops.
    EXPECT_NEAR(rig.processor.tapeStop.readPosition(), 22050.0 / 1.95, 200.0);
}

TEST(StopEffect, PlaybackStartsAtNormalSpeedFromTheFirstProcessedSample)
{
    StopRigs rigs;
    rigs.stopped.set(rigs.stopped.processor.dbStop1_2, 1.0f);
    const auto stopped = rigs.stopped.run(512, 512, tone);
    const auto processed = rigs.reference.run(512, 512, tone);
    EXPECT_EQ(stopped[0], processed[0]);
    EXPECT_NEAR(stopped[1], processed[1], 1e-3);
    EXPECT_NE(stopped[400], processed[400]) << "already slower than the recording";
}

TEST(StopEffect, LongestSwitchedOnStopWins)
{
    struct Case
    {
        bool s8, s4, s2;
        double sixteenths;
    };
    const Case cases[] = { { true, false, false, 2 }, { false, true, false, 4 }, { false, false, true, 8 },
                           { true, false, true, 8 },  { true, true, false, 4 },  { false, false, false, 0 } };
    for (const auto& c : cases)
    {
        ProcessorRig rig;
        rig.set(rig.processor.dbStop1_8, c.s8 ? 1.0f : 0.0f);
        rig.set(rig.processor.dbStop1_4, c.s4 ? 1.0f : 0.0f);
        rig.set(rig.processor.dbStop1_2, c.s2 ? 1.0f : 0.0f);
        rig.run(64, 64, tone);
        EXPECT_EQ(rig.processor.stopSixteenths.load(), c.sixteenths);
    }
}

TEST(StopEffect, ReleaseBringsTheSoundBackWithAFourSampleFadeIn)
{
    for (const bool mono : { false, true })
    {
        SCOPED_TRACE(mono ? "mono" : "stereo");
        StopRigs rigs(44100.0, 512, mono);
        rigs.stopped.set(rigs.stopped.processor.dbStop1_8, 1.0f);
        rigs.stopped.run(2048, 512, tone);
        rigs.reference.run(2048, 512, tone);

        rigs.stopped.set(rigs.stopped.processor.dbStop1_8, 0.0f);
        const auto out = rigs.stopped.run(512, 512, [](int i) { return tone(2048 + i); });
        const auto processed = rigs.reference.run(512, 512, [](int i) { return tone(2048 + i); });

        // Gains of about 0.23, 0.45, 0.68, 0.91 (0.1 ms at 44.1 kHz); in mono both pointers alias one
        // channel, so each gain is applied twice.
        double gain = 0.0;
        for (size_t i = 0; i < 4; ++i)
        {
            gain += 1.0 / 4.41;
            const double applied = mono ? gain * gain : gain;
            EXPECT_NEAR(out[i], processed[i] * applied, 1e-15) << "sample " << i;
        }
        for (size_t i = 4; i < out.size(); ++i)
            ASSERT_EQ(out[i], processed[i]) << "sample " << i;
        EXPECT_FALSE(rigs.stopped.processor.tapeStop.fadeInDue());
    }
}

TEST(StopEffect, StopAtAZeroTempoLastsTheWholeBuffer)
{
    ProcessorRig rig(8000.0, 500);
    rig.playHead.bpm = 0.0;
    rig.set(rig.processor.dbStop1_8, 1.0f);
    const auto out = rig.run(40000, 500, [](int) { return 0.25; });
    const size_t silentFrom = firstSilentFrom(out);
    EXPECT_GT(silentFrom, 32000u); // bufferLength: 4 s at 8 kHz
    EXPECT_LE(silentFrom, 32000u + 501u);
}

TEST(StopEffect, DisplayShowsTheStoppedSoundMappedOnce)
{
    ProcessorRig rig;
    rig.set(rig.processor.dbStop1_4, 1.0f);
    auto left = std::vector<double>(256, 0.36), right = left;
    rig.process(left, right);
    const double v = korvo::displayValue((left.back() + right.back()) * 0.5);
    EXPECT_EQ(rig.processor.stopDisplayValue.load(), v);
    EXPECT_EQ(rig.processor.displayHistory.snapshot().back(), v);
}

// Preparing at a lower rate while a stop runs used to leave the capture positions beyond the new,
// smaller buffers.
TEST(StopEffect, LoweringTheRateDuringAStopKeepsEveryCaptureIndexInsideTheBuffers)
{
    ProcessorRig rig(96000.0, 1024);
    rig.set(rig.processor.dbStop1_2, 1.0f);
    rig.playHead.bpm = 40.0; // a long stop
    rig.run(96000 * 3, 1024, tone);
    ASSERT_GT(rig.processor.tapeStop.writeIndex(), 4 * 44100);

    rig.prepare(44100.0, 1024);
    const int bufferLength = rig.processor.dsp->bufferLength;
    for (int b = 0; b < 200; ++b)
    {
        rig.run(1024, 1024, tone);
        ASSERT_LT(rig.processor.tapeStop.writeIndex(), bufferLength);
        ASSERT_LT(rig.processor.tapeStop.readPosition(), bufferLength);
        ASSERT_GE(rig.processor.tapeStop.readPosition(), 0.0);
    }
}

// At a rate like 44100.5 Hz the capture buffers used to be remade (and zeroed) in every block, so the
// stop played mostly silence.
TEST(StopEffect, NonIntegerRateKeepsItsCaptureBuffersAndPlaysTheRecording)
{
    StopRigs rigs(44100.5, 512);
    const double* before = rigs.stopped.processor.tapeStop.capture(0);
    rigs.stopped.set(rigs.stopped.processor.dbStop1_2, 1.0f);
    const auto stopped = rigs.stopped.run(4096, 512, tone);
    const auto processed = rigs.reference.run(4096, 512, tone);

    EXPECT_EQ(rigs.stopped.processor.tapeStop.capture(0), before);
    EXPECT_EQ(rigs.stopped.processor.tapeStop.captureRate(), 44100);
    // Played back slower, but still the recording: close to what was captured a little earlier.
    for (size_t i = 600; i < stopped.size(); i += 100)
        EXPECT_NE(stopped[i], 0.0) << "sample " << i;
    EXPECT_EQ(stopped[0], processed[0]);
}

// The stop works out a stretch's speeds all at once and skips them at the standstill; every sample must
// still move exactly as the slow-down prescribes one sample after the other. A ramp recording (sample k
// holds the value k) plays back its own read position, so the output shows every step of the speed.
TEST(StopEffect, EverySampleMovesByThePowerOfThePartStillToGoIntoTheStandstill)
{
    constexpr double kRate = 8000.0, kTempo = 120.0;
    constexpr int kLength = 32000;
    const int stopLength = 2000; // an eighth note at 120 beats per minute, 8 kHz
    TapeStop stop;
    stop.prepare(kRate, kLength);

    double position = 0.0, speed = 1.0, remaining = 1.0, fadeOut = 0.0;
    const int blockSizes[] = { 37, 64, 100, 1, 250, 63 };
    int recorded = 0;
    for (int block = 0; recorded < 3000; ++block)
    {
        const int n = blockSizes[block % 6];
        std::vector<double> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = recorded + i;
        recorded += n;
        stop.process(left.data(), right.data(), n, 2.0, kTempo, kRate);

        for (int i = 0; i < n; ++i)
        {
            double expected = position;
            remaining -= 1.0 / stopLength;
            position += speed;
            if (remaining < 0.0)
            {
                speed = 0.000001;
                fadeOut += 1.0 / n;
                expected *= 1.0 - fadeOut;
                if (fadeOut > 1.0)
                    expected *= 0.0;
            }
            if (remaining > 0.0)
                speed = std::pow(remaining, 0.95);
            ASSERT_EQ(left[static_cast<size_t>(i)], expected) << "block " << block << ", sample " << i;
            ASSERT_EQ(right[static_cast<size_t>(i)], expected) << "block " << block << ", sample " << i;
        }
    }
    EXPECT_LT(remaining, 0.0) << "the stop has reached its standstill";
}

// The stop records each block into its capture buffers in pieces around their end. With buffers of 100
// samples, blocks shorter and longer than that wrap at every place in the block; after each block every
// slot holds the latest sample written to it (a ramp: sample s holds s), and the write position is where
// the next one goes.
TEST(StopEffect, TheCaptureWrapsAroundItsBuffersAtAnyPlaceInABlock)
{
    constexpr int kLength = 100;
    TapeStop stop;
    stop.prepare(8000.0, kLength);
    const int blockSizes[] = { 37, 100, 1, 250, 63, 99, 101 };
    int recorded = 0;
    for (const int n : blockSizes)
    {
        std::vector<double> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t>(i)] = recorded + i;
            right[static_cast<size_t>(i)] = -(recorded + i);
        }
        recorded += n;
        stop.process(left.data(), right.data(), n, 2.0, 120.0, 8000.0);

        ASSERT_EQ(stop.writeIndex(), recorded % kLength) << "after " << recorded << " samples";
        for (int slot = 0; slot < kLength && slot < recorded; ++slot)
        {
            const int latest = slot + (recorded - 1 - slot) / kLength * kLength;
            ASSERT_EQ(stop.capture(0)[slot], latest) << "slot " << slot << " after " << recorded << " samples";
            ASSERT_EQ(stop.capture(1)[slot], -latest) << "slot " << slot << " after " << recorded << " samples";
        }
    }
}
