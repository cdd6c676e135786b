#include "dsp/CDSP.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Stereo
{
    std::vector<double> left, right;
};

// One engine at a low rate (a 1000-sample buffer) driven block by block, both channels per sample,
// the way the effect chain calls the delay line.
class DelayLine : public testing::Test
{
protected:
    static constexpr double kRate = 250.0; // bufferLength = 1000

    void SetUp() override { dsp.prepare(kRate); }

    Stereo block(const std::vector<double>& input, int lengthLeft, int lengthRight, double feedback = 0.0,
                 bool reverse = false)
    {
        Stereo out;
        const int n = static_cast<int>(input.size());
        dsp.startBlock();
        for (int i = 0; i < n; ++i)
        {
            if (i == n - 1)
                dsp.markBlockEnd();
            double l = 0.0, r = 0.0;
            dsp.delay(input[static_cast<size_t>(i)], &l, lengthLeft, feedback, 0, n, reverse);
            dsp.delay(input[static_cast<size_t>(i)], &r, lengthRight, feedback, 1, n, reverse);
            out.left.push_back(l);
            out.right.push_back(r);
        }
        return out;
    }

    Stereo block(int n, int length, double feedback = 0.0, bool reverse = false)
    {
        return block(std::vector<double>(static_cast<size_t>(n), 0.0), length, length, feedback, reverse);
    }

    CDSP dsp;
};

std::vector<double> ramp(int n, double start)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(start + i);
    return v;
}
} // namespace

TEST_F(DelayLine, PreparationSizesBuffersAndResetsTheLine)
{
    EXPECT_EQ(dsp.bufferLength, 1000);
    EXPECT_EQ(dsp.holdLimit, 0);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(dsp.reverseCount[c], 1);
        EXPECT_EQ(dsp.lastLength[c], 1.0);
        EXPECT_EQ(dsp.previousSlot[c], 0);
        EXPECT_EQ(dsp.currentSlot[c], 1);
        const double* buffer = dsp.delayBuffer[c].get();
        ASSERT_NE(buffer, nullptr);
        for (int i = 0; i < dsp.bufferLength; ++i)
            ASSERT_EQ(buffer[i], 0.0);
    }

    CDSP at44k;
    at44k.prepare(44100.0);
    EXPECT_EQ(at44k.bufferLength, 176400);
    EXPECT_EQ(at44k.holdLimit, 48);
}

TEST_F(DelayLine, RepeatsFollowAtNThenEveryNPlusOneSamples)
{
    // Right from the preparation: the line starts at its length over an empty buffer, so nothing comes
    // out before the first repeat (it once faded in from a zero-length tap that fed the input back on itself).
    constexpr int n = 10;
    std::vector<double> input(80, 0.0);
    input[3] = 1.0;
    const auto out = block(input, n, n, 0.5);

    std::vector<double> expected(input.size(), 0.0);
    double gain = 1.0;
    for (size_t t = 3 + n; t < expected.size(); t += n + 1, gain *= 0.5)
        expected[t] = gain; // 13, 24, 35, ...: each pass through the feedback takes N + 1 samples
    EXPECT_EQ(out.left, expected);
    EXPECT_EQ(out.right, expected);
}

TEST_F(DelayLine, LengthChangeCrossFadesOverExactlyOneBlock)
{
    constexpr int d = 20, oldLength = 7, newLength = 13;
    block(ramp(d, 1.0), oldLength, oldLength);
    block(ramp(d, 1.0 + d), oldLength, oldLength);

    // The input is the running sample count, so a tap at distance L returns (position - L).
    const double firstPosition = 1.0 + 2 * d;
    const auto changing = block(ramp(d, firstPosition), newLength, newLength);
    for (int k = 1; k <= d; ++k)
    {
        const double position = firstPosition + k - 1;
        const double mix = static_cast<double>(k) / d;
        const double expected = (1.0 - mix) * (position - oldLength) + mix * (position - newLength);
        EXPECT_NEAR(changing.left[static_cast<size_t>(k - 1)], expected, 1e-9) << "k = " << k;
    }

    const auto after = block(ramp(d, firstPosition + d), newLength, newLength);
    for (int i = 0; i < d; ++i)
        EXPECT_EQ(after.left[static_cast<size_t>(i)], firstPosition + d + i - newLength) << "sample " << i;
}

TEST_F(DelayLine, ReversedSegmentsPlayThePrecedingSamplesBackwards)
{
    // One-sample blocks keep every reversed-tap gain at 1, so the segments show plainly.
    constexpr int n = 5;
    std::vector<double> out;
    for (int i = 1; i <= 40; ++i)
        out.push_back(block({ static_cast<double>(i) }, n, n, 0.0, true).left[0]);

    // A segment starting after sample s (1-based) plays s, s-1, s-2, s-3, then the next one begins.
    const int start = 21; // the segment that begins at write position 20, after sample 20 was written
    for (int k = 0; k < n - 1; ++k)
        EXPECT_EQ(out[static_cast<size_t>(start - 1 + k)], 20.0 - k) << "count " << k + 1;
    EXPECT_EQ(out[static_cast<size_t>(start - 1 + n - 1)], 24.0);
}

TEST_F(DelayLine, ReversedTapFadesOutAtTheSegmentEndAndInAtTheNextStart)
{
    // Segments of length 40 run their count from 1 to 39. Fill the buffer with ones so that the
    // reversed tap shows its gains, and arrange for the measured block to start at count 36.
    constexpr int n = 40, d = 8;
    block(d, n, 0.0, true);
    block(std::vector<double>(200, 1.0), n, n, 0.0, true);
    block(std::vector<double>(217, 1.0), n, n, 0.0, true);
    ASSERT_EQ(dsp.reverseCount[0], 36);

    const auto out = block(std::vector<double>(d, 1.0), n, n, 0.0, true);
    // Counts 36..39 lie in the last d counts: the fade-out falls by 1/8 per sample. Counts 1..4 begin a
    // new segment: the fade-out keeps its value until the block ends, while the fade-in accumulator,
    // already at 1 from the previous segment's middle, grows on towards 2.
    EXPECT_EQ(out.left, (std::vector<double> { 0.875, 0.75, 0.625, 0.5, 0.5625, 0.625, 0.6875, 0.75 }));
    // No length ever changed (the line started at its length), so the right count never followed the
    // left one: both channels turn around together.
    EXPECT_EQ(out.right, out.left);
}

TEST_F(DelayLine, NoFadeOutWhenTheLengthIsShorterThanTheBlock)
{
    constexpr int n = 10, d = 64;
    for (int b = 0; b < 4; ++b)
    {
        block(d, n, 0.0, true);
        EXPECT_EQ(dsp.reverseFadeOut[0], 0.0);
        EXPECT_EQ(dsp.reverseFadeOut[1], 0.0);
    }
}

TEST_F(DelayLine, LengthZeroReturnsTheSampleJustWritten)
{
    block(4, 0);
    const auto out = block({ 1.0, 2.0, 3.0 }, 0, 0, 0.5);
    // Each write is input + 0.5 x previous forward output, and the tap reads that write back at once.
    EXPECT_EQ(out.left[0], 1.0);
    EXPECT_EQ(out.left[1], 2.5);
    EXPECT_EQ(out.left[2], 4.25);

    // Every call starts a new reversed segment, which reads the previously written sample (4.25, then 7)
    // with the fade-in gain of a two-sample block (0.5, then 1).
    const auto reversed = block({ 7.0, 8.0 }, 0, 0, 0.0, true);
    EXPECT_EQ(dsp.reverseCount[0], 1);
    EXPECT_EQ(reversed.left, (std::vector<double> { 2.125, 7.0 }));
}

TEST_F(DelayLine, LengthOfTheWholeBufferBehavesLikeZero)
{
    const int full = dsp.bufferLength;
    block(4, full);
    const auto out = block({ 1.0, 2.0, 3.0 }, full, full, 0.0);
    EXPECT_EQ(out.left, (std::vector<double> { 1.0, 2.0, 3.0 }));
}

TEST_F(DelayLine, WriteAndReadPositionsWrapAfterAWholeBuffer)
{
    constexpr int n = 25, d = 50;
    const int blocks = dsp.bufferLength / d;
    for (int b = 0; b < blocks - 1; ++b)
        block(d, n);
    EXPECT_EQ(dsp.writeIndex[0], dsp.bufferLength - d);

    std::vector<double> input(d, 0.0);
    input[d - 5] = 1.0; // written at bufferLength - 5
    block(input, n, n);
    EXPECT_EQ(dsp.writeIndex[0], 0);

    const auto out = block(d, n);
    for (int i = 0; i < d; ++i)
        EXPECT_EQ(out.left[static_cast<size_t>(i)], i == n - 5 ? 1.0 : 0.0) << "sample " << i;
}

TEST_F(DelayLine, RightSegmentFollowsTheLeftCountWhileOnlyTheLeftLengthChanges)
{
    constexpr int d = 16;
    block(std::vector<double>(d, 0.0), 30, 11);
    block(std::vector<double>(d, 0.0), 30, 11);

    dsp.startBlock();
    for (int i = 0; i < d; ++i)
    {
        if (i == d - 1)
            dsp.markBlockEnd();
        double l = 0.0, r = 0.0;
        const int leftCount = dsp.reverseCount[0];
        dsp.delay(0.0, &l, 45, 0.0, 0, d, false);
        dsp.delay(0.0, &r, 11, 0.0, 1, d, false);
        EXPECT_EQ(dsp.lengthChanging[1], 0);
        // The left call copied its count to the right channel, whose call then advanced it by one
        // (or began a new segment of its own length).
        const int expected = leftCount + 1 >= 11 ? 1 : leftCount + 1;
        EXPECT_EQ(dsp.reverseCount[1], expected) << "sample " << i;
    }
}
