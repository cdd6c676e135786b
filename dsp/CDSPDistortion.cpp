#include "dsp/CDSP.h"

#include "dsp/Flush.h"
#include "dsp/SaturatingCast.h"

#include <cmath>
#include <cstdint>

CDSP::Pair CDSP::distortion(Pair x, bool crushMode, double level, double sampleRate, bool rateChanged) noexcept
{
    if (crushMode)
        return bitCrush(x, level, sampleRate, rateChanged);
    return { waveshape(0, x.left, level), waveshape(1, x.right, level) };
}

// Direct form I with a tiny constant added so that the recursion never decays into denormals.
double CDSP::eqSection(int channel, int section, double x) noexcept
{
    const int c = channel, s = section;
    double y = eqB0[c][s] * x + eqB1[c][s] * eqX1[c][s] + eqB2[c][s] * eqX2[c][s] - eqA1[c][s] * eqY1[c][s] -
               eqA2[c][s] * eqY2[c][s] + static_cast<double>(1e-20f);
    y = korvo::flush(y);
    eqX2[c][s] = korvo::flush(eqX1[c][s]);
    eqX1[c][s] = x;
    eqY2[c][s] = korvo::flush(eqY1[c][s]);
    eqY1[c][s] = y;
    return y;
}

// Drive, clip at 1/g and a soft curve, framed by the EQ: a higher level raises the gain of small signals
// and lowers the ceiling at the same time. At level 0 the stage is the identity and the EQ rests.
double CDSP::waveshape(int channel, double x, double level) noexcept
{
    const double g = 15.0 * level + 1.0;
    const bool active = level != 0.0;

    const double p = active ? eqSection(channel, 0, korvo::flush(x)) : x;
    double y = g * p;
    if (std::fabs(y) > 1.0 / g)
        y = (y > 0.0 ? 1.0 : -1.0) / g;
    const double s = (1.0 - 0.5 * std::fabs(y)) * (2.0 * y);
    const double w = active ? eqSection(channel, 1, eqSection(channel, 2, korvo::flush(s))) : s;

    return level * w + (1.0 - level) * x;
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
        const double m = std::pow(level, 0.1);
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
