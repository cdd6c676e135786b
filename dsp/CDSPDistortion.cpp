#include "dsp/CDSP.h"

#include "dsp/Flush.h"
#include "dsp/SaturatingCast.h"

#include <cmath>
#include <cstdint>
#include <limits>

using korvo::both;
using korvo::flushLanes;
using korvo::Lanes;
using korvo::magnitude;

namespace
{
// A distortion-EQ section on both channels: direct form I with a tiny constant added so that the
// recursion never decays into denormals.
struct EqLanes
{
    Lanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

    Lanes process(Lanes x) noexcept
    {
        Lanes y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + both(static_cast<double>(1e-20f));
        y = flushLanes(y);
        x2 = flushLanes(x1);
        x1 = x;
        y2 = flushLanes(y1);
        y1 = y;
        return y;
    }
};
} // namespace

void CDSP::distortionPass(Lanes* x, const ChainControls* controls, int count, const ChunkRun& run) noexcept
{
    EqLanes eq[kEqSections];
    for (int s = 0; s < kEqSections; ++s)
    {
        const auto pair = [s](const double(&perChannel)[2][kEqSections]) {
            return Lanes { perChannel[0][s], perChannel[1][s] };
        };
        eq[s] = { pair(eqB0), pair(eqB1), pair(eqB2), pair(eqA1), pair(eqA2),
                  pair(eqX1), pair(eqX2), pair(eqY1), pair(eqY2) };
    }

    // The shaper's constants for the level last seen.
    double shaperLevel = std::numeric_limits<double>::quiet_NaN();
    Lanes gain {}, dry {};
    double ceiling = 0.0, negativeCeiling = 0.0;

    bool rateChanged = run.rateChanged;
    for (int i = 0; i < count; ++i)
    {
        const ChainControls& control = controls[i];
        if (control.distortionOn)
        {
            const double level = control.distortionLevel;
            if (control.distortionMode)
            {
                const Pair crushed = bitCrush({ x[i][0], x[i][1] }, level, run.sampleRate, rateChanged);
                x[i] = Lanes { crushed.left, crushed.right };
            }
            else
            {
                // Drive, clip at 1/g and a soft curve, framed by the EQ: a higher level raises the gain of
                // small signals and lowers the ceiling at the same time. At level 0 the EQ rests.
                if (level != shaperLevel)
                {
                    shaperLevel = level;
                    gain = both(15.0 * level + 1.0);
                    ceiling = 1.0 / gain[0];
                    negativeCeiling = -1.0 / gain[0];
                    dry = both(1.0 - level);
                }
                const bool active = level != 0.0;
                const Lanes p = active ? eq[0].process(flushLanes(x[i])) : x[i];
                Lanes y = gain * p;
                y = korvo::select(korvo::greater(magnitude(y), both(ceiling)),
                                  korvo::select(korvo::greater(y, both(0.0)), both(ceiling), both(negativeCeiling)), y);
                const Lanes s = (both(1.0) - both(0.5) * magnitude(y)) * (both(2.0) * y);
                const Lanes w = active ? eq[1].process(eq[2].process(flushLanes(s))) : s;
                x[i] = both(level) * w + dry * x[i];
            }
        }
        rateChanged = false;
    }

    for (int s = 0; s < kEqSections; ++s)
        for (int c = 0; c < 2; ++c)
        {
            eqX1[c][s] = eq[s].x1[c];
            eqX2[c][s] = eq[s].x2[c];
            eqY1[c][s] = eq[s].y1[c];
            eqY2[c][s] = eq[s].y2[c];
        }
}

// Sample-and-hold of a quantised value whose hold grows with the level, smoothed on the way out.
// The hold counter is shared by both channels so the image stays locked.
CDSP::Pair CDSP::bitCrush(Pair x, double level, double sampleRate, bool rateChanged) noexcept
{
    if (crushLevelSeen != level || rateChanged)
    {
        crushSmoothing = std::exp(-1000.0 / ((0.015 * level + 0.001) * sampleRate));
        crushLevelSeen = level;
    }

    int count;
    if (holding)
        count = holdCount;
    else
    {
        // The quantiser mix changes only with the level.
        if (level != crushMemoLevel)
        {
            crushMemoLevel = level;
            crushMemoMix = std::pow(level, 0.1);
        }
        const double m = crushMemoMix;
        const double in[2] = { x.left, x.right };
        for (int c = 0; c < 2; ++c)
        {
            const double q = static_cast<double>(korvo::saturatingTruncate<std::int32_t>(256.0 * in[c])) / 256.0;
            heldSample[c] = m * q + (1.0 - m) * in[c];
        }
        holdCount = 0;
        count = 0;
    }

    const double limit = holdLimit * level;
    holding = limit > count;
    if (holding)
        holdCount = count + 1;

    for (int c = 0; c < 2; ++c)
        crushOut[c] = crushSmoothing * crushOut[c] + (1.0 - crushSmoothing) * heldSample[c];

    return { crushOut[0], crushOut[1] };
}
