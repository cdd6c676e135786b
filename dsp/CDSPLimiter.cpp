#include "dsp/CDSP.h"

#include "dsp/ExactExp.h"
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

double reductionOf(double y) noexcept
{
    return std::fabs(y) < kNoReductionBelow ? 0.0 : reductionAbove(y);
}

// Above the knee at -1.05 dB (|y| = 0.88610) the reduction rises with the level. When both channels are
// above 0.8865 (-1.047 dB) and one is louder by a factor of at least 1 + 2^-20, its log10 is larger by at
// least 4e-7, far beyond log10's error of a few units in the last place, and every later step keeps
// the order: the larger of the two reductions is the louder channel's, and the other's log10 is spared.
// Channels closer than that take both.
constexpr double kRisingFrom = 0.8865;
constexpr double kClearlyLouder = 1.0 + 1.0 / 1048576.0;

double sharedReduction(double left, double right) noexcept
{
    const double l = std::fabs(left), r = std::fabs(right);
    if (l < kNoReductionBelow && r < kNoReductionBelow)
        return 0.0;
    if (l >= kRisingFrom && r >= kRisingFrom)
    {
        if (l >= r * kClearlyLouder)
            return reductionAbove(left);
        if (r >= l * kClearlyLouder)
            return reductionAbove(right);
    }
    return std::max(reductionOf(left), reductionOf(right));
}
} // namespace

// Dry plus echo, then -1 dBFS with a 100:1 ratio, peak hold with a 500 ms release and 1 ms smoothing. The
// two channels share the larger reduction so that the stereo image stays centred.
KORVO_WIDEST_SIMD void CDSP::limiterPass(const korvo::Lanes* x, const korvo::Lanes* echo, const double* echoLevel,
                                         const ChainControls* controls, double* outLeft, double* outRight,
                                         double* meter, int count, double sampleRate, bool mono) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    if (sampleRate != limiterRate)
    {
        limiterRate = sampleRate;
        limiterAttack = std::exp(-1000.0 / sampleRate);
        limiterRelease = std::exp(-1000.0 / (500.0 * sampleRate));
    }
    const double attack = limiterAttack, attackTake = 1.0 - limiterAttack;
    const double release = limiterRelease, releaseTake = 1.0 - limiterRelease;

    // The mix arrives flushed at the limiter.
    const auto mixAt = [&](int i)
    {
        const double on = controls[i].delayOn ? 1.0 : 0.0;
        return korvo::flushLanes(x[i] + echo[i] * korvo::both(echoLevel[i]) * korvo::both(on));
    };
    // The peak and the smoothed envelope are only ever stored flushed, so reading them needs no flush.
    const auto follow = [&](double r, double& peak, double& smoothed)
    {
        const double held = std::max(r, release * peak + releaseTake * r);
        const double envelope = korvo::flush(attack * smoothed + attackTake * held);
        smoothed = envelope;
        peak = korvo::flush(held);
        return envelope;
    };
    const auto exponentFor = [](double envelope) { return (envelope / -20.0) * 2.302585092994046; };
    // exp(-0) is exactly 1: a limiter at rest costs no exp.
    const auto gainFor = [&](double envelope) { return envelope == 0.0 ? 1.0 : std::exp(exponentFor(envelope)); };
    // The envelope's recursion runs one sample after the other, but nothing in it waits for a gain: so a
    // stretch of samples takes its envelopes first, then all its gains at once from the exact exp, which
    // works out several at a time.
    korvo::Lanes mix[kChunk];
    double gain[kChunk] {};
    const auto gainsFromEnvelopes = [&](int from, int to)
    {
        for (int j = from; j < to; ++j)
            gain[j] = exponentFor(gain[j]);
        korvo::exactExp(gain + from, gain + from, to - from);
    };

    double peakLeft = limiterPeak[0], peakRight = limiterPeak[1];
    double smoothedLeft = limiterSmoothed[0], smoothedRight = limiterSmoothed[1];
    double meterValue = outputMeter;
    const auto emit = [&](int i, double left, double right)
    {
        outLeft[i] = left;
        outRight[i] = right;
        meterValue = (left + right) * 0.5;
        meter[i] = meterValue;
    };

    int i = 0;
    if (mono)
    {
        for (; i < count; ++i)
        {
            mix[i] = mixAt(i);
            gain[i] = follow(reductionOf(mix[i][0]), peakLeft, smoothedLeft);
        }
        gainsFromEnvelopes(0, count);
        for (int j = 0; j < count; ++j)
        {
            const double out = mix[j][0] * gain[j];
            outLeft[j] = out;
            meterValue = (out + 0.0) * 0.5;
            meter[j] = meterValue;
        }
        peakRight = smoothedRight = 0.0;
    }
    else
    {
        // After a mono stretch the two channels' states differ until they meet; from then on they take the
        // same steps, and one update and one exp serve both.
        const auto linked = [&] { return peakLeft == peakRight && smoothedLeft == smoothedRight; };
        for (; i < count && !linked(); ++i)
        {
            const korvo::Lanes y = mixAt(i);
            const double r = sharedReduction(y[0], y[1]);
            const double envelopeLeft = follow(r, peakLeft, smoothedLeft);
            const double envelopeRight = follow(r, peakRight, smoothedRight);
            const double gainLeft = gainFor(envelopeLeft);
            const double gainRight = envelopeRight == envelopeLeft ? gainLeft : gainFor(envelopeRight);
            emit(i, y[0] * gainLeft, y[1] * gainRight);
        }
        if (linked())
        {
            const int first = i;
            for (; i < count; ++i)
            {
                mix[i] = mixAt(i);
                gain[i] = follow(sharedReduction(mix[i][0], mix[i][1]), peakLeft, smoothedLeft);
            }
            gainsFromEnvelopes(first, count);
            for (int j = first; j < count; ++j)
            {
                const korvo::Lanes out = mix[j] * korvo::both(gain[j]);
                emit(j, out[0], out[1]);
            }
            peakRight = peakLeft;
            smoothedRight = smoothedLeft;
        }
    }

    limiterPeak[0] = peakLeft;
    limiterPeak[1] = peakRight;
    limiterSmoothed[0] = smoothedLeft;
    limiterSmoothed[1] = smoothedRight;
    outputMeter = meterValue;
}
