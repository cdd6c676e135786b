#include "dsp/CDSP.h"

#include "dsp/Flush.h"
#include "dsp/StereoLanes.h"
#include "dsp/WidestSimd.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this magnitude the static curve gives no reduction at all: the threshold is -1.05 dB
// (|y| = 0.886), and 0.88 (-1.11 dB) keeps a margin far beyond any rounding of log10. Such samples
// skip log10; their reduction is exactly 0 either way.
constexpr double kNoReductionBelow = 0.88;

// The reduction of a sample at or above kNoReductionBelow.
double reductionAbove(double y) noexcept
{
    const double level = korvo::flush(20.0 * std::log10(std::fabs(y)));
    const double target = 2.0 * (level + 1.0) < -0.1 ? level : korvo::flush((level + 1.0) / 100.0 - 1.0);
    return level - target;
}

double gainFor(double envelope) noexcept
{
    return std::exp((envelope / -20.0) * 2.302585092994046);
}
} // namespace

// Dry plus echo, then -1 dBFS with a 100:1 ratio, peak hold with a 500 ms release and 1 ms smoothing. The
// two channels share the larger reduction so that the stereo image stays centred.
KORVO_WIDEST_SIMD void CDSP::limiterPass(const korvo::Lanes* x, const korvo::Lanes* echo, const double* echoLevel,
                                         const ChainControls* controls, double* outLeft, double* outRight,
                                         double* meter, int count, double sampleRate, bool mono) noexcept
{
    double mixLeft[kChunk], mixRight[kChunk];
    for (int i = 0; i < count; ++i)
    {
        const double on = controls[i].delayOn ? 1.0 : 0.0;
        const korvo::Lanes mixed = korvo::flushLanes(x[i] + echo[i] * korvo::both(echoLevel[i]) * korvo::both(on));
        mixLeft[i] = mixed[0];
        mixRight[i] = mixed[1];
    }

    if (sampleRate != limiterRate)
    {
        limiterRate = sampleRate;
        limiterAttack = std::exp(-1000.0 / sampleRate);
        limiterRelease = std::exp(-1000.0 / (500.0 * sampleRate));
    }
    const double attack = limiterAttack, attackTake = 1.0 - limiterAttack;
    const double release = limiterRelease, releaseTake = 1.0 - limiterRelease;
    const auto reductionOf = [](double y) { return std::fabs(y) < kNoReductionBelow ? 0.0 : reductionAbove(y); };
    // The peak and the smoothed envelope are only ever stored flushed, so reading them needs no flush.
    const auto follow = [&](double r, double& peak, double& smoothed)
    {
        const double held = std::max(r, release * peak + releaseTake * r);
        const double envelope = korvo::flush(attack * smoothed + attackTake * held);
        smoothed = envelope;
        peak = korvo::flush(held);
        return envelope;
    };

    double peakLeft = limiterPeak[0], peakRight = limiterPeak[1];
    double smoothedLeft = limiterSmoothed[0], smoothedRight = limiterSmoothed[1];
    double meterValue = outputMeter;

    for (int i = 0; i < count; ++i)
    {
        const double yLeft = mixLeft[i];
        double out = 0.0;
        if (mono)
        {
            const double envelope = follow(reductionOf(yLeft), peakLeft, smoothedLeft);
            // exp(-0) is exactly 1: a limiter at rest costs no exp.
            out = envelope == 0.0 ? yLeft : yLeft * gainFor(envelope);
            outLeft[i] = out;
            meterValue = (out + 0.0) * 0.5;
        }
        else
        {
            const double yRight = mixRight[i];
            const double r = std::max(reductionOf(yLeft), reductionOf(yRight));
            // Both channels follow the same reduction; their states differ only for a while after a mono
            // stretch, and otherwise one update serves both.
            const bool sameState = peakLeft == peakRight && smoothedLeft == smoothedRight;
            const double envelopeLeft = follow(r, peakLeft, smoothedLeft);
            double envelopeRight = envelopeLeft;
            if (sameState)
            {
                peakRight = peakLeft;
                smoothedRight = smoothedLeft;
            }
            else
                envelopeRight = follow(r, peakRight, smoothedRight);
            // The channels' envelopes are equal except after a mono stretch; one exp then serves both.
            const double gainLeft = envelopeLeft == 0.0 ? 1.0 : gainFor(envelopeLeft);
            const double gainRight = envelopeRight == envelopeLeft ? gainLeft : gainFor(envelopeRight);
            out = yLeft * gainLeft;
            const double outRightValue = yRight * gainRight;
            outLeft[i] = out;
            outRight[i] = outRightValue;
            meterValue = (out + outRightValue) * 0.5;
        }
        if (meter != nullptr)
            meter[i] = meterValue;
    }

    if (mono)
        peakRight = smoothedRight = 0.0;
    limiterPeak[0] = peakLeft;
    limiterPeak[1] = peakRight;
    limiterSmoothed[0] = smoothedLeft;
    limiterSmoothed[1] = smoothedRight;
    outputMeter = meterValue;
}
