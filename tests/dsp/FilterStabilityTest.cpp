// The resonant filter near the top of its ranges. Its feedback grows as q / (1 - f), so a knob moving
// through the top of either range used to ring up by tens of dB (and run away below 48 kHz): the step f
// is now bounded, and the output stays within +6 dBFS for input within 0 dBFS. Where the step stays below
// the bound, the filter is exactly what it was.
#include "dsp/CDSP.h"
#include "tests/reference/LiteralCDSP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using korvo::reference::LiteralCDSP;

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kBlock = 256;

// The filter knob at `from`, then at `to`: the smoothed level glides from one to the other.
struct Move
{
    double rate;
    double from, to;
};

std::string describe(const Move& m)
{
    return std::to_string(m.rate) + " Hz, filter level " + std::to_string(m.from) + " -> " + std::to_string(m.to);
}

// One block in place, through the engine's block processing.
void processBlock(CDSP& dsp, std::vector<double>& left, std::vector<double>& right,
                  const std::vector<ChainControls>& controls, int n, const BlockSettings& b)
{
    std::vector<double> meter(static_cast<size_t>(n));
    dsp.processBlock(left.data(), right.data(), controls.data(), n, b, meter.data());
}

// One block in place, one DoProcess call per sample.
void processBlock(LiteralCDSP& dsp, std::vector<double>& left, std::vector<double>& right,
                  const std::vector<ChainControls>& controls, int n, const BlockSettings& b)
{
    dsp.startBlock();
    dsp.computeSendCoefficients(b.sampleRate, !b.mono);
    dsp.computeEqCoefficients(b.sampleRate);
    for (size_t s = 0; s < static_cast<size_t>(n); ++s)
    {
        if (static_cast<int>(s) == n - 1)
            dsp.markBlockEnd();
        const ChainControls& c = controls[s];
        dsp.DoProcess(left[s], right[s], &left[s], &right[s], b.sampleRate, c.distortionOn, c.distortionMode,
                      c.distortionLevel, c.filterOn, c.filterLevel, c.highPassLink, c.lowPassLink, c.delayOn,
                      c.delayLevel, b.leftSixteenths, b.rightSixteenths, c.reverse, b.tempo, n, b.mono);
    }
}

struct Result
{
    std::vector<double> left, right;
    bool finite = true;
};

// Noise within 0 dBFS through the chain with only the filter in it (the limiter always runs): 0.2 s with
// the knob resting at `from`, then 0.5 s at `to`.
template <typename Engine>
Result runMove(Engine& dsp, const Move& m)
{
    dsp.prepare(m.rate);
    dsp.filterLevelSmoothed = m.from;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const int settle = static_cast<int>(0.2 * m.rate), total = static_cast<int>(0.7 * m.rate);
    BlockSettings settings;
    settings.sampleRate = m.rate;
    Result out;
    std::vector<ChainControls> controls(kBlock);
    std::vector<double> left(kBlock), right(kBlock);
    for (int start = 0; start < total; start += kBlock)
    {
        const int n = std::min(kBlock, total - start);
        for (int i = 0; i < n; ++i)
        {
            ChainControls& c = controls[static_cast<size_t>(i)];
            c.filterOn = true;
            c.filterLevel = start + i < settle ? m.from : m.to;
            left[static_cast<size_t>(i)] = noise(random);
            right[static_cast<size_t>(i)] = noise(random);
        }
        processBlock(dsp, left, right, controls, n, settings);
        for (int i = 0; i < n; ++i)
        {
            out.finite = out.finite && std::isfinite(left[static_cast<size_t>(i)]) &&
                         std::isfinite(right[static_cast<size_t>(i)]);
            out.left.push_back(left[static_cast<size_t>(i)]);
            out.right.push_back(right[static_cast<size_t>(i)]);
        }
    }
    return out;
}

std::uint64_t bitsOf(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The peak after the knob has moved.
double peakAfterTheMove(const Result& r, const Move& m)
{
    const auto settle = static_cast<size_t>(0.2 * m.rate);
    double peak = 0.0;
    for (size_t i = settle; i < r.left.size(); ++i)
        peak = std::max({ peak, std::fabs(r.left[i]), std::fabs(r.right[i]) });
    return peak;
}

struct BoundedMove
{
    Move move;
    bool blewUpBefore; // the filter without the bound went past the ceiling in this very move
};
} // namespace

// From input within 0 dBFS the output stays within +6 dBFS, through the moves that made the filter ring
// up: from the high-pass side into the low-pass range, and onto the tops of both ranges, where the step
// would reach 1 (and pass it below 48 kHz).
TEST(FilterStability, MovesThroughTheTopsOfTheRangesStayWithinSixDecibels)
{
    constexpr double kCeiling = 2.0;
    const BoundedMove cases[] = {
        { { 44100.0, 1.0, 0.3 }, false },   { { 44100.0, 1.0, 0.489 }, false }, { { 44100.0, 0.45, 0.52 }, true },
        { { 44100.0, 0.3, 0.52 }, true },   { { 44100.0, 0.45, 0.489 }, true }, { { 44100.0, 0.5, 1.0 }, true },
        { { 44100.0, 0.489, 0.0 }, true },  { { 44100.0, 0.3, 0.49 }, false },  { { 48000.0, 1.0, 0.3 }, false },
        { { 48000.0, 1.0, 0.489 }, false }, { { 48000.0, 0.45, 0.95 }, true },  { { 48000.0, 0.3, 0.49 }, false },
        { { 48000.0, 0.5, 1.0 }, false },
    };
    for (const auto& [move, blewUpBefore] : cases)
    {
        SCOPED_TRACE(describe(move));
        CDSP dsp;
        const Result mended = runMove(dsp, move);
        EXPECT_TRUE(mended.finite);
        EXPECT_LE(peakAfterTheMove(mended, move), kCeiling);
        if (blewUpBefore)
        {
            LiteralCDSP unbounded;
            unbounded.filterStepLimit = kInf;
            EXPECT_GT(peakAfterTheMove(runMove(unbounded, move), move), kCeiling)
                << "the case no longer shows the fault";
        }
    }
}

// Below 44.1 kHz the top of either range asked for a step above 1, and the filter ran away for good; at
// exactly 47 520 Hz the full high-pass divided by zero. Held at the top for a second, the output stays
// finite and, once the glide is over, within +6 dBFS.
TEST(FilterStability, FullLevelAtLowRatesAndAtTheRateWhereTheStepWasOneStaysBounded)
{
    const Move cases[] = {
        { 22050.0, 0.5, 1.0 }, { 22050.0, 0.3, 0.489 }, { 22050.0, 0.3, 0.49 },
        { 32000.0, 0.5, 1.0 }, { 32000.0, 0.3, 0.489 }, { 47520.0, 0.5, 1.0 },
    };
    for (const Move& move : cases)
    {
        SCOPED_TRACE(describe(move));
        CDSP dsp;
        const Result held = runMove(dsp, move);
        ASSERT_TRUE(held.finite);
        const auto glideOver = static_cast<size_t>(0.3 * move.rate);
        double peak = 0.0;
        for (size_t i = glideOver; i < held.left.size(); ++i)
            peak = std::max({ peak, std::fabs(held.left[i]), std::fabs(held.right[i]) });
        EXPECT_LE(peak, 2.0);
    }
}

// Where the step stays below the bound the filter is exactly what it was: every move here keeps away from
// the top of the low-pass range at 48 kHz (the high-pass top is the bound itself), and at 96 kHz no setting
// comes near it.
TEST(FilterStability, WhereTheStepStaysBelowTheBoundTheOutputIsUnchangedBitForBit)
{
    const Move cases[] = {
        { 48000.0, 0.0, 0.48 }, { 48000.0, 0.48, 0.2 },  { 48000.0, 0.52, 1.0 },  { 48000.0, 1.0, 0.6 },
        { 48000.0, 0.5, 1.0 },  { 48000.0, 1.0, 0.5 },   { 96000.0, 1.0, 0.0 },   { 96000.0, 0.0, 1.0 },
        { 96000.0, 0.3, 0.49 }, { 96000.0, 0.5, 0.489 }, { 96000.0, 0.489, 1.0 },
    };
    for (const Move& move : cases)
    {
        SCOPED_TRACE(describe(move));
        CDSP dsp;
        const Result mended = runMove(dsp, move);
        LiteralCDSP unbounded;
        unbounded.filterStepLimit = kInf;
        const Result before = runMove(unbounded, move);
        ASSERT_EQ(mended.left.size(), before.left.size());
        for (size_t i = 0; i < mended.left.size(); ++i)
        {
            ASSERT_EQ(bitsOf(mended.left[i]), bitsOf(before.left[i])) << "left sample " << i;
            ASSERT_EQ(bitsOf(mended.right[i]), bitsOf(before.right[i])) << "right sample " << i;
        }
    }
}

// A range entered afresh starts from the sound it takes over instead of playing out what its integrators
// held when it was left: switching the filter back on, or moving the knob across the middle, used to put
// out up to 25 dB above the input in one sample, which the limiter's attack let through.
TEST(FilterStability, EnteringARangeAgainContinuesTheDrySoundWithoutABurst)
{
    struct Case
    {
        const char* what;
        double before;   // the knob, loud noise through the filter
        bool offBetween; // the filter switched off in between, or the knob in the middle
        double after;    // the knob when the range is entered again, quieter noise
    };
    const Case cases[] = {
        { "high-pass top, off, on just above the middle", 1.0, true, 0.513 },
        { "high-pass top, middle, just above it", 1.0, false, 0.52 },
        { "resonant low-pass, off, on again", 0.05, true, 0.3 },
        { "low-pass top, middle, below it", 0.488, false, 0.45 },
    };
    constexpr double rate = 48000.0, quiet = 0.4;
    const int phase = static_cast<int>(0.3 * rate), entry = 2 * phase, window = static_cast<int>(0.005 * rate);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDSP dsp;
        dsp.prepare(rate);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        BlockSettings settings;
        settings.sampleRate = rate;
        std::vector<ChainControls> controls(kBlock);
        std::vector<double> left(kBlock), right(kBlock);
        double peakAfterEntry = 0.0;
        for (int start = 0; start < entry + window; start += kBlock)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                const int n = start + i;
                ChainControls& control = controls[static_cast<size_t>(i)];
                control.filterOn = n < phase || n >= entry || !c.offBetween;
                control.filterLevel = n < phase ? c.before : (n < entry ? 0.5 : c.after);
                // Before: noise and a loud 60 Hz tone, which the integrators follow; after: quieter noise.
                const double hum = n < phase ? 0.5 * std::sin(2.0 * 3.141592653589793 * 60.0 * n / rate) : 0.0;
                const double gain = n < phase ? 0.5 : quiet;
                left[static_cast<size_t>(i)] = hum + gain * noise(random);
                right[static_cast<size_t>(i)] = hum + gain * noise(random);
            }
            processBlock(dsp, left, right, controls, kBlock, settings);
            for (int i = 0; i < kBlock; ++i)
                if (start + i >= entry && start + i < entry + window)
                    peakAfterEntry = std::max({ peakAfterEntry, std::fabs(left[static_cast<size_t>(i)]),
                                                std::fabs(right[static_cast<size_t>(i)]) });
        }
        EXPECT_LE(peakAfterEntry, 2.0 * quiet);
    }
}
