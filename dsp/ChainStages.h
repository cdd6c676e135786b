#pragma once

// The stages of the chain in front of the delay line, on both channels at once (see StereoLanes.h).
// Each takes its state out of the engine when a chunk starts and puts it back when the chunk ends, so
// that one loop runs all of them with their state in locals.
#include "dsp/CDSP.h"
#include "dsp/PairedLanes.h"
#include "dsp/StereoLanes.h"

#include <limits>

namespace korvo::stages
{
// One biquad section on both channels, in direct form I. The distortion EQ adds a tiny constant so that
// its recursion never decays into denormals. Inputs and outputs are flushed, so x1 and y1 only ever hold
// values that flushing leaves as they are, and the shift into x2 and y2 needs no flush of its own.
template <bool AddsDenormalGuard>
struct BiquadLanes
{
    Lanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

    Lanes process(Lanes x) noexcept
    {
        Lanes y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        if constexpr (AddsDenormalGuard)
            y = y + both(static_cast<double>(1e-20f));
        y = flushLanes(y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A distortion-EQ section s of the engine; lanes are read with constant indices only, because an index
// that varies would keep the section in memory.
struct EqSection : BiquadLanes<true>
{
    static EqSection of(const CDSP& dsp, int s) noexcept
    {
        const auto pair = [s](const double(&perChannel)[2][CDSP::kEqSections]) {
            return Lanes { perChannel[0][s], perChannel[1][s] };
        };
        return { { pair(dsp.eqB0), pair(dsp.eqB1), pair(dsp.eqB2), pair(dsp.eqA1), pair(dsp.eqA2), pair(dsp.eqX1),
                   pair(dsp.eqX2), pair(dsp.eqY1), pair(dsp.eqY2) } };
    }

    void storeInto(CDSP& dsp, int s) const noexcept
    {
        dsp.eqX1[0][s] = x1[0];
        dsp.eqX1[1][s] = x1[1];
        dsp.eqX2[0][s] = x2[0];
        dsp.eqX2[1][s] = x2[1];
        dsp.eqY1[0][s] = y1[0];
        dsp.eqY1[1][s] = y1[1];
        dsp.eqY2[0][s] = y2[0];
        dsp.eqY2[1][s] = y2[1];
    }
};

// Two biquad sections that the pipelined loop gives different samples in the same turn, side by side:
// the earlier section of the chain in the low pair of lanes, the later one in the high pair (the
// distortion EQ's cut before the shaper with its boost after it; the send's first high-pass section with
// its second). The same operations as BiquadLanes on each lane.
template <bool AddsDenormalGuard>
struct PairedBiquads
{
    PairedLanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

    // Coefficients and state from the engine's arrays; read(pair, array) fills one pair of lanes.
    template <typename Read, typename Array>
    void load(Read read, const Array& b0s, const Array& b1s, const Array& b2s, const Array& a1s, const Array& a2s,
              const Array& x1s, const Array& x2s, const Array& y1s, const Array& y2s) noexcept
    {
        read(b0, b0s);
        read(b1, b1s);
        read(b2, b2s);
        read(a1, a1s);
        read(a2, a2s);
        read(x1, x1s);
        read(x2, x2s);
        read(y1, y1s);
        read(y2, y2s);
    }

    // The state back into the engine's arrays; write(pair, array) stores one pair of lanes.
    template <typename Write, typename Array>
    void store(Write write, Array& x1s, Array& x2s, Array& y1s, Array& y2s) const noexcept
    {
        write(x1, x1s);
        write(x2, x2s);
        write(y1, y1s);
        write(y2, y2s);
    }

    // Both sections, each on its own half of `x`, which receives the outputs.
    void process(PairedLanes& x) noexcept
    {
        PairedLanes y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        if constexpr (AddsDenormalGuard)
        {
            constexpr double guard = static_cast<double>(1e-20f);
            y = y + PairedLanes { guard, guard, guard, guard };
        }
        flushPair(y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        x = y;
    }

    // One section alone, in a turn where the other one has no sample.
    template <Half H>
    Lanes processAlone(Lanes x) noexcept
    {
        BiquadLanes<AddsDenormalGuard> section { halfOf<H>(b0), halfOf<H>(b1), halfOf<H>(b2),
                                                 halfOf<H>(a1), halfOf<H>(a2), halfOf<H>(x1),
                                                 halfOf<H>(x2), halfOf<H>(y1), halfOf<H>(y2) };
        const Lanes y = section.process(x);
        setHalf<H>(x1, section.x1);
        setHalf<H>(x2, section.x2);
        setHalf<H>(y1, section.y1);
        setHalf<H>(y2, section.y2);
        return y;
    }
};

// Drive, clip at 1/g and a soft curve, framed by the EQ: a higher level raises the gain of small signals
// and lowers the ceiling at the same time. At level 0 the stage is the identity and the EQ rests. The
// pipelined loop runs it in four steps, each on a different sample: the cut before the shaper, the drive,
// the boost after it, and the cut after the boost with the dry mix. The cut before and the boost after
// share one pair of lanes: they run in the same turn, on samples two apart.
class Waveshaper
{
public:
    explicit Waveshaper(const CDSP& dsp) noexcept : postCut(EqSection::of(dsp, kPostCut))
    {
        const auto load = [](PairedLanes& pair, const double(&perChannel)[2][CDSP::kEqSections])
        {
            pair = PairedLanes { perChannel[0][kPreCut], perChannel[1][kPreCut], perChannel[0][kPostBoost],
                                 perChannel[1][kPostBoost] };
        };
        cutAndBoost.load(load, dsp.eqB0, dsp.eqB1, dsp.eqB2, dsp.eqA1, dsp.eqA2, dsp.eqX1, dsp.eqX2, dsp.eqY1,
                         dsp.eqY2);
    }

    void storeInto(CDSP& dsp) const noexcept
    {
        const auto store = [](const PairedLanes& pair, double(&perChannel)[2][CDSP::kEqSections])
        {
            perChannel[0][kPreCut] = pair[0];
            perChannel[1][kPreCut] = pair[1];
            perChannel[0][kPostBoost] = pair[2];
            perChannel[1][kPostBoost] = pair[3];
        };
        cutAndBoost.store(store, dsp.eqX1, dsp.eqX2, dsp.eqY1, dsp.eqY2);
        postCut.storeInto(dsp, kPostCut);
    }

    // Step 1: the cut before the shaper.
    Lanes cutBefore(Lanes x, double level) noexcept
    {
        return level != 0.0 ? cutAndBoost.processAlone<Half::low>(flushLanes(x)) : x;
    }

    // Step 2: drive, clip and curve. The clip keeps |g p| <= 1/g: above it the sample becomes +1/g or
    // -1/g. Clamping between -1/g and +1/g gives exactly that (g p is never NaN: p is
    // finite and g at most 16).
    Lanes drive(Lanes p, double level) noexcept
    {
        if (level != drivenLevel)
        {
            drivenLevel = level;
            const double g = 15.0 * level + 1.0;
            gain = both(g);
            ceiling = both(1.0 / g);
            negativeCeiling = both(-1.0 / g);
        }
        const Lanes y = greaterOf(lesserOf(gain * p, ceiling), negativeCeiling);
        return (both(1.0) - both(0.5) * magnitude(y)) * (both(2.0) * y);
    }

    // Step 3: the boost.
    Lanes boost(Lanes driven, double level) noexcept
    {
        return level != 0.0 ? cutAndBoost.processAlone<Half::high>(flushLanes(driven)) : driven;
    }

    // Steps 1 and 3 in one, when both samples' levels are above 0.
    void cutBeforeAndBoost(Lanes x, Lanes driven, Lanes& cut, Lanes& boosted) noexcept
    {
        PairedLanes pair;
        setPair(pair, flushLanes(x), flushLanes(driven));
        cutAndBoost.process(pair);
        cut = lowOf(pair);
        boosted = highOf(pair);
    }

    // Step 4: the cut after the boost, mixed with the dry input.
    Lanes cutAfterAndMix(Lanes q, Lanes x, double level) noexcept
    {
        const Lanes w = level != 0.0 ? postCut.process(q) : q;
        return both(level) * w + both(1.0 - level) * x;
    }

private:
    static constexpr int kPreCut = 0, kPostCut = 1, kPostBoost = 2;
    PairedBiquads<true> cutAndBoost;
    EqSection postCut;
    // The drive constants of the level last seen.
    double drivenLevel = std::numeric_limits<double>::quiet_NaN();
    Lanes gain {}, ceiling {}, negativeCeiling {};
};

// One knob: a resonant low-pass below the neutral middle, a resonant high-pass above it. The links let
// the knob raise the echo level as it moves away from the middle. The filter level glides with a 6 ms
// time constant (also while the filter is off), the echo level with 2 ms.
class ResonantFilter
{
public:
    ResonantFilter(const CDSP& dsp, double rate) noexcept
        : sampleRate(rate), highPass { loadLanes(dsp.highPassState1), loadLanes(dsp.highPassState2) },
          lowPass { loadLanes(dsp.lowPassState1), loadLanes(dsp.lowPassState2) },
          offset(both(dsp.filterDenormalOffset)), filterKeep(dsp.filterSmoothing),
          filterTake(1.0 - dsp.filterSmoothing), delayKeep(dsp.delaySmoothing), delayTake(1.0 - dsp.delaySmoothing),
          smoothedFilter(dsp.filterLevelSmoothed), smoothedDelay(dsp.delayLevelSmoothed), range(dsp.filterRange)
    {
        takeCoefficients(dsp);
        // Coefficients worked out at another rate do not count.
        if (dsp.filterMemoRate != sampleRate)
            memoLevel = std::numeric_limits<double>::quiet_NaN();
    }

    void storeInto(CDSP& dsp) const noexcept
    {
        dsp.filterLevelSmoothed = smoothedFilter;
        dsp.delayLevelSmoothed = smoothedDelay;
        dsp.filterRange = range;
        storeLanes(highPass.state1, dsp.highPassState1);
        storeLanes(highPass.state2, dsp.highPassState2);
        storeLanes(lowPass.state1, dsp.lowPassState1);
        storeLanes(lowPass.state2, dsp.lowPassState2);
    }

    // Filters x in place and returns the smoothed echo level. The coefficients come from the engine,
    // which works them out again only when the smoothed level has moved. Always inlined: as a call it made
    // the pipelined loop around it put every register it holds to memory and back for each sample.
    __attribute__((always_inline)) double process(Lanes& x, const ChainControls& control, CDSP& dsp) noexcept
    {
        smoothedFilter = filterKeep * smoothedFilter + filterTake * control.filterLevel;

        double delayTarget = control.delayLevel;
        Range now = Range::none;
        if (control.filterOn)
        {
            const bool isHighPass = smoothedFilter > 0.51;
            if (isHighPass || smoothedFilter < 0.49)
            {
                if (smoothedFilter != memoLevel)
                {
                    dsp.updateFilterCoefficients(smoothedFilter, sampleRate);
                    takeCoefficients(dsp);
                }
                // A range entered afresh starts from the signal it takes over (see CDSP::filterRange).
                if (isHighPass)
                {
                    now = Range::highPass;
                    if (range != now)
                        highPass.state1 = highPass.state2 = both(0.0);
                    if (control.highPassLink)
                        delayTarget = t;
                    x = x - highPass.integrate(x, f, feedback, offset);
                }
                else
                {
                    now = Range::lowPass;
                    if (range != now)
                        lowPass.state1 = lowPass.state2 = x;
                    if (control.lowPassLink)
                        delayTarget = 1.0 - t;
                    x = lowPass.integrate(x, f, feedback, offset);
                }
            }
            else if (control.highPassLink || control.lowPassLink)
                delayTarget = 0.0;
        }
        range = now;

        smoothedDelay = delayKeep * smoothedDelay + delayTake * delayTarget;
        return smoothedDelay;
    }

private:
    // The two integrators of one filter kind.
    struct Integrators
    {
        Lanes state1, state2;

        Lanes integrate(Lanes in, Lanes cutoff, Lanes resonance, Lanes denormalOffset) noexcept
        {
            state1 = state1 + cutoff * ((in - state1) + resonance * (state1 - state2)) + denormalOffset;
            state2 = state2 + cutoff * (state1 - state2);
            return state2;
        }
    };

    void takeCoefficients(const CDSP& dsp) noexcept
    {
        memoLevel = dsp.filterMemoLevel;
        t = dsp.filterMemoT;
        f = both(dsp.filterMemoF);
        feedback = both(dsp.filterMemoFeedback);
    }

    const double sampleRate;
    Integrators highPass, lowPass;
    // The engine's coefficients for the smoothed level memoLevel.
    double memoLevel = 0.0, t = 0.0;
    Lanes f {}, feedback {};
    Lanes offset;
    double filterKeep, filterTake, delayKeep, delayTake;
    double smoothedFilter, smoothedDelay;
    using Range = CDSP::FilterRange;
    Range range;
};

// The two 100 Hz high-pass sections of the delay send, one after the other: sections 0 and 1 are the
// left send, 2 and 3 the right one.
class SendHighPass
{
public:
    explicit SendHighPass(const CDSP& dsp) noexcept
    {
        const auto load = [](PairedLanes& pair, const double(&perSection)[4]) {
            pair = PairedLanes { perSection[0], perSection[2], perSection[1], perSection[3] };
        };
        both.load(load, dsp.hpB0, dsp.hpB1, dsp.hpB2, dsp.hpA1, dsp.hpA2, dsp.hpX1, dsp.hpX2, dsp.hpY1, dsp.hpY2);
    }

    void storeInto(CDSP& dsp) const noexcept
    {
        const auto store = [](const PairedLanes& pair, double(&perSection)[4])
        {
            perSection[0] = pair[0];
            perSection[2] = pair[1];
            perSection[1] = pair[2];
            perSection[3] = pair[3];
        };
        both.store(store, dsp.hpX1, dsp.hpX2, dsp.hpY1, dsp.hpY2);
    }

    Lanes processFirst(Lanes x) noexcept { return both.processAlone<Half::low>(flushLanes(x)); }
    Lanes processSecond(Lanes x) noexcept { return both.processAlone<Half::high>(x); }
    // The first section on x and the second on what the first gave an earlier sample.
    void processFirstAndSecond(Lanes x, Lanes firstOut, Lanes& first, Lanes& second) noexcept
    {
        PairedLanes pair;
        setPair(pair, flushLanes(x), firstOut);
        both.process(pair);
        first = lowOf(pair);
        second = highOf(pair);
    }

private:
    PairedBiquads<false> both;
};
} // namespace korvo::stages
