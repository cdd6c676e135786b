#include "dsp/CDSP.h"

#include "dsp/Flush.h"
#include "dsp/SaturatingCast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// A non-finite host sample enters the chain as silence: otherwise it would sit in the resonant filter's
// integrators (or the bit-crusher's smoothing) and silence the channel for good.
double finiteOrZero(double x) noexcept
{
    return std::isfinite(x) ? x : 0.0;
}
} // namespace

void CDSP::DoProcess(double inLeft, double inRight, double* outLeft, double* outRight, double sampleRate,
                     bool distortionOn, bool distortionMode, double distortionLevel, bool filterOn, double filterLevel,
                     bool highPassLink, bool lowPassLink, bool delayOn, double delayLevel, double leftSixteenths,
                     double rightSixteenths, bool reverse, double tempo, int blockLength, bool mono) noexcept
{
    const bool rateChanged = lastSampleRate != sampleRate;
    lastSampleRate = sampleRate;

    Pair x { finiteOrZero(inLeft), finiteOrZero(inRight) };

    if (distortionOn)
        x = distortion(x, distortionMode, distortionLevel, sampleRate, rateChanged);

    // The filter level glides with a 6 ms time constant, also while the filter is off.
    if (rateChanged)
        filterSmoothing = std::exp(-1000.0 / (6.0 * sampleRate));
    const double smoothedFilter = filterSmoothing * filterLevelSmoothed + (1.0 - filterSmoothing) * filterLevel;
    filterLevelSmoothed = smoothedFilter;

    double delayTarget = delayLevel;
    if (filterOn)
        x = resonantFilter(x, smoothedFilter, highPassLink, lowPassLink, sampleRate, delayTarget);

    // The echo level glides with a 2 ms time constant; feedback rises with it.
    if (rateChanged)
        delaySmoothing = std::exp(-1000.0 / (sampleRate + sampleRate));
    const double v = delaySmoothing * delayLevelSmoothed + (1.0 - delaySmoothing) * delayTarget;
    delayLevelSmoothed = v;

    const double sixteenthMs = (60000.0 / tempo) * 0.25;
    const auto lengthFor = [&](double sixteenths)
    {
        const auto samples = korvo::saturatingTruncate<std::int64_t>(sixteenths * sixteenthMs * sampleRate / 1000.0);
        return static_cast<int>(std::min<std::int64_t>(samples, bufferLength));
    };

    const double sendLeft = sendSection(1, sendSection(0, korvo::flush(x.left)));
    const double sendRight = sendSection(3, sendSection(2, korvo::flush(x.right)));
    const double feedback = 0.2 * v + 0.4;

    // The line runs whether or not the delay is on: switching it on brings back echoes of what was played.
    double echoLeft = 0.0, echoRight = 0.0;
    delay(sendLeft, &echoLeft, lengthFor(leftSixteenths), feedback, 0, blockLength, reverse);
    delay(sendRight, &echoRight, lengthFor(rightSixteenths), feedback, 1, blockLength, reverse);

    const double on = delayOn ? 1.0 : 0.0;
    const Pair mixed { x.left + echoLeft * v * on, x.right + echoRight * v * on };

    const Pair out = limit(mixed, sampleRate, mono);

    outputMeter = (out.left + out.right) * 0.5;
    *outLeft = out.left;
    if (!mono)
        *outRight = out.right;
}

// One knob: a resonant low-pass below the neutral middle, a resonant high-pass above it. The links let the
// knob raise the echo level as it moves away from the middle.
CDSP::Pair CDSP::resonantFilter(Pair x, double s, bool highPassLink, bool lowPassLink, double sampleRate,
                                double& delayTarget) noexcept
{
    double a, q;
    double *state1, *state2;
    bool highPass;

    if (s > 0.51)
    {
        const double t = (s - 0.51) / 0.49;
        a = std::min(0.99, std::pow(t, 4.0));
        q = std::min(0.85, std::pow(0.8 * std::pow(t, 0.2), 0.2));
        state1 = highPassState1;
        state2 = highPassState2;
        highPass = true;
        if (highPassLink)
            delayTarget = t;
    }
    else if (s < 0.49)
    {
        const double t = s / 0.49;
        a = std::max(0.0111, std::pow(t, 3.0));
        q = std::pow(0.85 * (1.0 - a), 0.3);
        state1 = lowPassState1;
        state2 = lowPassState2;
        highPass = false;
        if (lowPassLink)
            delayTarget = 1.0 - t;
    }
    else
    {
        if (highPassLink || lowPassLink)
            delayTarget = 0.0;
        return x;
    }

    const double f = (a * 24000.0 + a * 24000.0) / sampleRate;
    const double fb = q / (1.0 - f) + q;
    double in[2] = { x.left, x.right };
    for (int c = 0; c < 2; ++c)
    {
        state1[c] = state1[c] + f * ((in[c] - state1[c]) + fb * (state1[c] - state2[c])) + filterDenormalOffset;
        state2[c] = state2[c] + f * (state1[c] - state2[c]);
        in[c] = highPass ? in[c] - state2[c] : state2[c];
    }
    return { in[0], in[1] };
}

double CDSP::sendSection(int s, double x) noexcept
{
    double y = hpB0[s] * x + hpB1[s] * hpX1[s] + hpB2[s] * hpX2[s] - hpA1[s] * hpY1[s] - hpA2[s] * hpY2[s];
    y = korvo::flush(y);
    hpX2[s] = hpX1[s];
    hpX1[s] = x;
    hpY2[s] = hpY1[s];
    hpY1[s] = y;
    return y;
}

// -1 dBFS with a 100:1 ratio, peak hold with a 500 ms release and 1 ms smoothing. The two channels share
// the larger reduction so that the stereo image stays centred.
CDSP::Pair CDSP::limit(Pair mixed, double sampleRate, bool mono) noexcept
{
    if (sampleRate != limiterRate)
    {
        limiterRate = sampleRate;
        limiterAttack = std::exp(-1000.0 / sampleRate);
        limiterRelease = std::exp(-1000.0 / (500.0 * sampleRate));
    }

    const int channels = mono ? 1 : 2;
    double y[2] = { korvo::flush(mixed.left), korvo::flush(mixed.right) };
    double reduction[2] = { 0.0, 0.0 };
    for (int c = 0; c < channels; ++c)
    {
        const double level = korvo::flush(y[c] == 0.0 ? -160.0 : 20.0 * std::log10(std::fabs(y[c])));
        const double target = 2.0 * (level + 1.0) < -0.1 ? level : korvo::flush((level + 1.0) / 100.0 - 1.0);
        reduction[c] = level - target;
    }
    if (!mono)
        reduction[0] = reduction[1] = std::max(reduction[0], reduction[1]);

    double out[2] = { 0.0, 0.0 };
    for (int c = 0; c < channels; ++c)
    {
        const double r = reduction[c];
        const double peak = std::max(r, limiterRelease * korvo::flush(limiterPeak[c]) + (1.0 - limiterRelease) * r);
        const double envelope =
            korvo::flush(limiterAttack * korvo::flush(limiterSmoothed[c]) + (1.0 - limiterAttack) * peak);
        out[c] = y[c] * std::exp((envelope / -20.0) * 2.302585092994046);
        limiterSmoothed[c] = envelope;
        limiterPeak[c] = korvo::flush(peak);
    }

    if (mono)
    {
        limiterSmoothed[1] = 0.0;
        limiterPeak[1] = 0.0;
    }
    return { out[0], out[1] };
}
