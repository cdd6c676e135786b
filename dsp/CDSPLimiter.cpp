#include "dsp/CDSP.h"

#include "dsp/ExactExp.h"
#include "dsp/ExactLog10.h"
#include "dsp/Flush.h"
#include "dsp/PairedLanes.h"
#include "dsp/StereoLanes.h"
#include "dsp/WidestSimd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Below this magnitude the static curve gives no reduction at all: the threshold is -1.05 dB
// (|y| = 0.886), and 0.88 (-1.11 dB) keeps a margin far beyond any rounding of log10. Such samples
// skip log10; their reduction is exactly 0 either way.
constexpr double kNoReductionBelow = 0.88;

// flush() on every lane, in place, for both widths the reductions are worked out in. (Wide vectors only
// cross a function boundary by reference: see PairedLanes.h.)
inline void flushEach(korvo::Lanes& v) noexcept
{
    v = korvo::flushLanes(v);
}

inline void flushEach(korvo::PairedLanes& v) noexcept
{
    korvo::flushPair(v);
}

// Replaces log10 of the magnitudes of samples at or above kNoReductionBelow (both channels side by side)
// by their reductions: the static curve's level minus its target, on every lane without a branch.
template <typename Vector>
inline void logsToReductions(Vector& v) noexcept
{
    using Mask = decltype(v < v);
    Vector level = 20.0 * v;
    flushEach(level);
    Vector steep = (level + 1.0) / 100.0 - 1.0;
    flushEach(steep);
    const Mask belowTheKnee = 2.0 * (level + 1.0) < -0.1; // where the target is the level itself
    const auto target =
        (reinterpret_cast<Mask>(level) & belowTheKnee) | (reinterpret_cast<Mask>(steep) & ~belowTheKnee);
    v = level - reinterpret_cast<Vector>(target);
}

// A log10 whose reduction is exactly 0 (-20 dB is far below the knee), standing in for the magnitudes
// that skip log10.
constexpr double kLogWithoutReduction = -1.0;

// A gain's exponent is its envelope in decibels times ln(10) / -20.
constexpr double kLn10 = 2.302585092994046;

// The samples the envelope's recursion goes through before their gains are worked out.
constexpr int kGroup = 8;

double reductionOf(double y) noexcept
{
    if (std::fabs(y) < kNoReductionBelow)
        return 0.0;
    korvo::Lanes reduction = korvo::both(std::log10(std::fabs(y)));
    logsToReductions(reduction);
    return reduction[0];
}

// Above the knee at -1.05 dB (|y| = 0.88610) the reduction rises with the level. When both channels are
// above 0.8865 (-1.047 dB) and one is louder by a factor of at least 1 + 2^-20, its log10 is larger by at
// least 4e-7, far beyond log10's error of a few units in the last place, and every later step keeps
// the order: the louder channel's reduction is the larger. Channels closer than that take the larger of
// the two. (Between the knee and -1 dB a reduction is slightly negative, so neither is ever taken as 0.)
constexpr double kRisingFrom = 0.8865;
constexpr double kClearlyLouder = 1.0 + 1.0 / 1048576.0;

// The reduction both channels share, from their magnitudes and their own reductions (0 below
// kNoReductionBelow).
inline double sharedReduction(double left, double right, double leftReduction, double rightReduction) noexcept
{
    const bool bothRising = left >= kRisingFrom && right >= kRisingFrom;
    return bothRising && left >= right * kClearlyLouder   ? leftReduction
           : bothRising && right >= left * kClearlyLouder ? rightReduction
                                                          : std::max(leftReduction, rightReduction);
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
    const auto exponentFor = [](double envelope) { return (envelope / -20.0) * kLn10; };
    // exp(-0) is exactly 1: a limiter at rest costs no exp.
    const auto gainFor = [&](double envelope) { return envelope == 0.0 ? 1.0 : std::exp(exponentFor(envelope)); };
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

    // The envelope's recursion runs one sample after the other, but nothing in it waits for a log10 or an
    // exp. So a stretch of samples takes every mix first, and the log10s of the magnitudes that can be
    // reduced all at once: packed into one list for the exact log10, which works out several at a time.
    // Then every channel's own reduction, four at a time; then one loop takes each sample's reduction
    // (shared by both channels, or the left one's in mono) through the recursion, eight samples at a time,
    // and works out each eight's gains (their exponents four at a time, and the exact exp) while the
    // recursion goes through the next eight. The passes are inlined: a lambda is compiled for the baseline
    // processor, and their work is in lanes that the wider versions of this function do with fewer
    // instructions.
    korvo::Lanes mix[kChunk];
    double magnitude[2 * kChunk], logs[2 * kChunk], gain[kChunk];
    // The mixes of samples [from, to) and the log10s of their magnitudes, kLogWithoutReduction standing in
    // where a magnitude cannot be reduced; false when none can, and no log10 is set at all.
    const auto mixesAndLogs = [&](int from, int to, bool stereo) __attribute__((always_inline))
    {
        double loudest = 0.0;
        for (int j = from; j < to; ++j)
        {
            mix[j] = mixAt(j);
            const korvo::Lanes m = korvo::magnitude(mix[j]);
            magnitude[2 * j] = m[0];
            magnitude[2 * j + 1] = m[1];
            loudest = std::max(loudest, std::max(m[0], m[1]));
        }
        if (loudest < kNoReductionBelow)
            return false;
        double packed[2 * kChunk];
        int slot[2 * kChunk];
        int needed = 0;
        for (int n = 2 * from; n < 2 * to; n += stereo ? 1 : 2)
        {
            // Every magnitude is written, but only one that can be reduced is kept (no branch to mispredict).
            packed[needed] = magnitude[n];
            slot[needed] = n;
            needed += magnitude[n] >= kNoReductionBelow ? 1 : 0;
        }
        korvo::exactLog10(packed, needed);
        std::fill(logs + 2 * from, logs + 2 * to, kLogWithoutReduction);
        for (int k = 0; k < needed; ++k)
            logs[slot[k]] = packed[k];
        return true;
    };
    // The gains of samples [from, to) in place of their envelopes: the exponents four at a time (a
    // division per sample kept the divider busy for longer than the recursion takes), then the exact exp;
    // every envelope 0 makes every gain 1 without an exp.
    const auto envelopesToGains = [&](int from, int to) __attribute__((always_inline))
    {
        using Mask = decltype(korvo::PairedLanes {} < korvo::PairedLanes {});
        Mask moving {};
        int j = from;
        for (; j + 4 <= to; j += 4)
        {
            korvo::PairedLanes envelopes;
            std::memcpy(&envelopes, gain + j, sizeof envelopes);
            moving |= envelopes != korvo::PairedLanes {};
            const korvo::PairedLanes exponents = (envelopes / -20.0) * kLn10;
            std::memcpy(gain + j, &exponents, sizeof exponents);
        }
        bool atRest = (moving[0] | moving[1] | moving[2] | moving[3]) == 0;
        for (; j < to; ++j)
        {
            atRest &= gain[j] == 0.0;
            gain[j] = exponentFor(gain[j]);
        }
        if (atRest)
            std::fill(gain + from, gain + to, 1.0);
        else
            korvo::exactExp(gain + from, to - from);
    };
    const auto gainsOf = [&](int from, int to, bool stereo) __attribute__((always_inline))
    {
        const bool loud = mixesAndLogs(from, to, stereo);
        // Every channel's own reduction, two samples at a time, ...
        double own[2 * kChunk];
        if (loud)
        {
            int n = 2 * from;
            for (; n + 4 <= 2 * to; n += 4)
            {
                korvo::PairedLanes two;
                std::memcpy(&two, logs + n, sizeof two);
                logsToReductions(two);
                std::memcpy(own + n, &two, sizeof two);
            }
            if (n < 2 * to)
            {
                korvo::Lanes one { logs[n], logs[n + 1] };
                logsToReductions(one);
                own[n] = one[0];
                own[n + 1] = one[1];
            }
        }
        // ... then each sample's through the recursion, a group at a time. Each group's gains are worked
        // out after the recursion has gone through the next group: the two do not wait for each other, so
        // the processor works on the gains while the recursion waits on its own latency.
        int gained = from; // the gains of [from, gained) are done
        for (int group = from; group < to; group += kGroup)
        {
            const int end = std::min(group + kGroup, to);
            for (int j = group; j < end; ++j)
            {
                const double r =
                    !loud    ? 0.0
                    : stereo ? sharedReduction(magnitude[2 * j], magnitude[2 * j + 1], own[2 * j], own[2 * j + 1])
                             : own[2 * j];
                gain[j] = follow(r, peakLeft, smoothedLeft);
            }
            envelopesToGains(gained, group);
            gained = group;
        }
        envelopesToGains(gained, to);
    };

    int i = 0;
    if (mono)
    {
        gainsOf(0, count, false);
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
            const double r = sharedReduction(std::fabs(y[0]), std::fabs(y[1]), reductionOf(y[0]), reductionOf(y[1]));
            const double envelopeLeft = follow(r, peakLeft, smoothedLeft);
            const double envelopeRight = follow(r, peakRight, smoothedRight);
            const double gainLeft = gainFor(envelopeLeft);
            const double gainRight = envelopeRight == envelopeLeft ? gainLeft : gainFor(envelopeRight);
            emit(i, y[0] * gainLeft, y[1] * gainRight);
        }
        if (linked())
        {
            const int first = i;
            gainsOf(first, count, true);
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
