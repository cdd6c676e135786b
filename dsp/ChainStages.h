#pragma once

// The stages of the chain in front of the delay line, on both channels at once (see StereoLanes.h).
// Each takes its state out of the engine when a chunk starts and puts it back when the chunk ends, so
// that one loop runs all of them with their state in locals.
#include "dsp/CDSP.h"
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

// Drive, clip at 1/g and a soft curve, framed by the EQ: a higher level raises the gain of small signals
// and lowers the ceiling at the same time. At level 0 the stage is the identity and the EQ rests. It runs
// in three steps, each of which the pipelined loop gives a different sample.
class Waveshaper
{
public:
    explicit Waveshaper(const CDSP& dsp) noexcept
        : preCut(EqSection::of(dsp, 0)), postCut(EqSection::of(dsp, 1)), postBoost(EqSection::of(dsp, 2))
    {
    }

    void storeInto(CDSP& dsp) const noexcept
    {
        preCut.storeInto(dsp, 0);
        postCut.storeInto(dsp, 1);
        postBoost.storeInto(dsp, 2);
    }

    // Step 1: the cut before the shaper.
    Lanes cutBefore(Lanes x, double level) noexcept { return level != 0.0 ? preCut.process(flushLanes(x)) : x; }

    // Step 2: drive, clip, curve and the boost after the shaper. The clip keeps |g p| <= 1/g: above it the
    // sample becomes +1/g or -1/g. Clamping between -1/g and +1/g gives exactly that (g p is never NaN:
    // p is finite and g at most 16).
    Lanes shapeAndBoost(Lanes p, double level) noexcept
    {
        if (level != shapedLevel)
        {
            shapedLevel = level;
            const double g = 15.0 * level + 1.0;
            gain = both(g);
            ceiling = both(1.0 / g);
            negativeCeiling = both(-1.0 / g);
        }
        const Lanes y = greaterOf(lesserOf(gain * p, ceiling), negativeCeiling);
        const Lanes s = (both(1.0) - both(0.5) * magnitude(y)) * (both(2.0) * y);
        return level != 0.0 ? postBoost.process(flushLanes(s)) : s;
    }

    // Step 3: the cut after the boost, mixed with the dry input.
    Lanes cutAfterAndMix(Lanes q, Lanes x, double level) noexcept
    {
        const Lanes w = level != 0.0 ? postCut.process(q) : q;
        return both(level) * w + both(1.0 - level) * x;
    }

private:
    EqSection preCut, postCut, postBoost;
    // The drive constants of the level last seen.
    double shapedLevel = std::numeric_limits<double>::quiet_NaN();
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
          smoothedFilter(dsp.filterLevelSmoothed), smoothedDelay(dsp.delayLevelSmoothed)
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
        storeLanes(highPass.state1, dsp.highPassState1);
        storeLanes(highPass.state2, dsp.highPassState2);
        storeLanes(lowPass.state1, dsp.lowPassState1);
        storeLanes(lowPass.state2, dsp.lowPassState2);
    }

    // Filters x in place and returns the smoothed echo level. The coefficients come from the engine,
    // which works them out again only when the smoothed level has moved.
    double process(Lanes& x, const ChainControls& control, CDSP& dsp) noexcept
    {
        smoothedFilter = filterKeep * smoothedFilter + filterTake * control.filterLevel;

        double delayTarget = control.delayLevel;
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
                if (isHighPass)
                {
                    if (control.highPassLink)
                        delayTarget = t;
                    x = x - highPass.integrate(x, f, feedback, offset);
                }
                else
                {
                    if (control.lowPassLink)
                        delayTarget = 1.0 - t;
                    x = lowPass.integrate(x, f, feedback, offset);
                }
            }
            else if (control.highPassLink || control.lowPassLink)
                delayTarget = 0.0;
        }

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
};

// The two 100 Hz high-pass sections of the delay send: sections 0 and 1 are the left send, 2 and 3 the
// right one.
class SendHighPass
{
public:
    explicit SendHighPass(const CDSP& dsp) noexcept : first(of(dsp, 0)), second(of(dsp, 1)) {}

    void storeInto(CDSP& dsp) const noexcept
    {
        first.storeInto(dsp, 0);
        second.storeInto(dsp, 1);
    }

    Lanes processFirst(Lanes x) noexcept { return first.process(flushLanes(x)); }
    Lanes processSecond(Lanes x) noexcept { return second.process(x); }

private:
    struct Section : BiquadLanes<false>
    {
        void storeInto(CDSP& dsp, int s) const noexcept
        {
            dsp.hpX1[s] = x1[0];
            dsp.hpX1[s + 2] = x1[1];
            dsp.hpX2[s] = x2[0];
            dsp.hpX2[s + 2] = x2[1];
            dsp.hpY1[s] = y1[0];
            dsp.hpY1[s + 2] = y1[1];
            dsp.hpY2[s] = y2[0];
            dsp.hpY2[s + 2] = y2[1];
        }
    };

    static Section of(const CDSP& dsp, int s) noexcept
    {
        const auto pair = [s](const double(&sections)[4]) { return Lanes { sections[s], sections[s + 2] }; };
        return { { pair(dsp.hpB0), pair(dsp.hpB1), pair(dsp.hpB2), pair(dsp.hpA1), pair(dsp.hpA2), pair(dsp.hpX1),
                   pair(dsp.hpX2), pair(dsp.hpY1), pair(dsp.hpY2) } };
    }

    Section first, second;
};
} // namespace korvo::stages
