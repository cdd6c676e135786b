#include "dsp/CDSP.h"

#include "dsp/SaturatingCast.h"

#include <cmath>
#include <cstdint>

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
