#include "tests/reference/LiteralCDSP.h"

#include "dsp/Flush.h"
#include "dsp/SaturatingCast.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace korvo::reference
{

void LiteralCDSP::prepare(double sampleRate)
{
    bufferLength = static_cast<int>(4.0 * sampleRate);
    holdLimit = static_cast<int>(sampleRate * 1.1 / 1000.0);

    for (auto& buffer : delayBuffer)
    {
        buffer.reset(); // release the old buffer before making the new one: peak memory stays lower
        buffer = std::make_unique<double[]>(static_cast<size_t>(bufferLength));
    }

    filterRange = FilterRange::none;
    for (int c = 0; c < 2; ++c)
    {
        reverseCount[c] = 1;
        lastLength[c] = 1.0;
        tapLengthUnset[c] = true;
        writeIndex[c] = 0;
        reverseStart[c] = 0;
        tapLength[c][0] = 0;
        tapLength[c][1] = 0;
        previousSlot[c] = 0;
        currentSlot[c] = 1;
        forwardOut[c] = 0.0;
        reverseOut[c] = 0.0;

        lowPassState1[c] = lowPassState2[c] = 0.0;
        highPassState1[c] = highPassState2[c] = 0.0;
        limiterSmoothed[c] = 0.0;
        limiterPeak[c] = 0.0;

        for (int s = 0; s < kEqSections; ++s)
        {
            eqX1[c][s] = eqX2[c][s] = eqY1[c][s] = eqY2[c][s] = 0.0;
            eqB0[c][s] = eqB1[c][s] = eqB2[c][s] = eqA1[c][s] = eqA2[c][s] = 0.0;
        }
    }

    for (int s = 0; s < 4; ++s)
    {
        hpB0[s] = hpB1[s] = hpB2[s] = hpA1[s] = hpA2[s] = 0.0;
        hpX1[s] = hpX2[s] = hpY1[s] = hpY2[s] = 0.0;
    }
}

void LiteralCDSP::startBlock() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        crossfadeForward[c] = 0.0;
        crossfadeReverse[c] = 0.0;
        reverseFadeIn[c] = 0.0;
        reverseFadeOut[c] = 0.0;
        lengthChanging[c] = 0;
        blockEnd[c] = false;
    }
}

void LiteralCDSP::markBlockEnd() noexcept
{
    blockEnd[0] = true;
    blockEnd[1] = true;
}

// A read position is the difference of two positions; one wrap covers every difference the delay line
// forms, and the clamp keeps a length of exactly bufferLength on the sample just written.
int LiteralCDSP::wrap(int index) const noexcept
{
    if (index < 0)
        index += bufferLength;
    if (index >= bufferLength)
        index = bufferLength - 1;
    return index;
}

// The buffer is written with feedback from the forward tap. The forward tap reads a fixed distance behind
// the write position; the reversed tap plays the preceding segment of `length` samples backwards. When
// the length changes, both taps cross-fade from the old to the new distance over exactly one block, and
// the slots are exchanged on the block's last sample.
void LiteralCDSP::delay(double input, double* output, int length, double feedback, int channel, int blockLength,
                        bool reverse) noexcept
{
    const int c = channel;
    double* const buffer = delayBuffer[c].get();
    const double step = 1.0 / blockLength;

    if (tapLengthUnset[c])
    {
        tapLength[c][0] = tapLength[c][1] = length;
        lastLength[c] = length;
        tapLengthUnset[c] = false;
    }

    if (lastLength[c] != static_cast<double>(length) && lengthChanging[c] == 0)
        lengthChanging[c] = 1;

    tapLength[c][currentSlot[c]] = length;

    // The forward output of the previous call is the only source of feedback, also in reverse mode.
    buffer[writeIndex[c]] = input + feedback * forwardOut[c];

    int r = reverseCount[c];
    double fadeInGain;
    if (r < blockLength)
    {
        reverseFadeIn[c] += step;
        fadeInGain = reverseFadeIn[c];
    }
    else
    {
        reverseFadeIn[c] = 1.0;
        fadeInGain = 1.0;
    }

    if (length >= blockLength && r > length - blockLength)
        reverseFadeOut[c] += step;

    forwardOut[c] = buffer[wrap(writeIndex[c] - tapLength[c][previousSlot[c]])];
    reverseOut[c] = (1.0 - reverseFadeOut[c]) * buffer[wrap(reverseStart[c] - r)] * fadeInGain;

    if (lengthChanging[c] == 1)
    {
        // While either channel cross-fades a length change, the right channel's reversed segment follows
        // the left channel's count, so both sides turn around together.
        reverseCount[1] = reverseCount[0];

        crossfadeForward[c] += step;
        crossfadeReverse[c] += step;
        const double xf = crossfadeForward[c];
        const double xr = crossfadeReverse[c];

        forwardOut[c] = (1.0 - xf) * forwardOut[c] + xf * buffer[wrap(writeIndex[c] - tapLength[c][currentSlot[c]])];

        r = reverseCount[c];
        reverseOut[c] = (1.0 - xr) * reverseOut[c] + xr * buffer[wrap(reverseStart[c] - r)];
    }

    *output = reverse ? reverseOut[c] : forwardOut[c];

    if (++writeIndex[c] == bufferLength)
        writeIndex[c] = 0;

    reverseCount[c] = r + 1;
    if (r + 1 >= length)
    {
        reverseCount[c] = 1;
        reverseStart[c] = writeIndex[c];
    }

    if (blockEnd[c])
    {
        lastLength[c] = length;
        if (lengthChanging[c] == 1)
            std::swap(previousSlot[c], currentSlot[c]);
    }
}

namespace
{
// A non-finite host sample enters the chain as silence: otherwise it would sit in the resonant filter's
// integrators (or the bit-crusher's smoothing) and silence the channel for good.
double finiteOrZero(double x) noexcept
{
    return std::isfinite(x) ? x : 0.0;
}
} // namespace

void LiteralCDSP::DoProcess(double inLeft, double inRight, double* outLeft, double* outRight, double sampleRate,
                            bool distortionOn, bool distortionMode, double distortionLevel, bool filterOn,
                            double filterLevel, bool highPassLink, bool lowPassLink, bool delayOn, double delayLevel,
                            double leftSixteenths, double rightSixteenths, bool reverse, double tempo, int blockLength,
                            bool mono) noexcept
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
    else
        filterRange = FilterRange::none;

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
LiteralCDSP::Pair LiteralCDSP::resonantFilter(Pair x, double s, bool highPassLink, bool lowPassLink, double sampleRate,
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
        filterRange = FilterRange::none;
        if (highPassLink || lowPassLink)
            delayTarget = 0.0;
        return x;
    }

    // A range entered afresh starts from the signal it takes over: the high-pass from rest, the low-pass
    // at the sample itself, so that either continues the dry sound without a jump.
    const FilterRange range = highPass ? FilterRange::highPass : FilterRange::lowPass;
    if (filterRange != range)
    {
        state1[0] = state2[0] = highPass ? 0.0 : x.left;
        state1[1] = state2[1] = highPass ? 0.0 : x.right;
        filterRange = range;
    }

    const double f = std::min(filterStepLimit, (a * 24000.0 + a * 24000.0) / sampleRate);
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

double LiteralCDSP::sendSection(int s, double x) noexcept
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
LiteralCDSP::Pair LiteralCDSP::limit(Pair mixed, double sampleRate, bool mono) noexcept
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

LiteralCDSP::Pair LiteralCDSP::distortion(Pair x, bool crushMode, double level, double sampleRate,
                                          bool rateChanged) noexcept
{
    if (crushMode)
        return bitCrush(x, level, sampleRate, rateChanged);
    return { waveshape(0, x.left, level), waveshape(1, x.right, level) };
}

// Direct form I with a tiny constant added so that the recursion never decays into denormals.
double LiteralCDSP::eqSection(int channel, int section, double x) noexcept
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
double LiteralCDSP::waveshape(int channel, double x, double level) noexcept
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
LiteralCDSP::Pair LiteralCDSP::bitCrush(Pair x, double level, double sampleRate, bool rateChanged) noexcept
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

void LiteralCDSP::computeSendCoefficients(double sampleRate, bool stereo) noexcept
{
    // A 100 Hz high-pass of quality 1/sqrt(2); the divisor is sqrt(2) rounded to single precision.
    const double w = 628.3185307179587 / sampleRate;
    const double alpha = std::sin(w) / 1.4142136573791504;
    const double cosW = std::cos(w);
    const double b0 = (1.0 + cosW) / 2.0 / (1.0 + alpha);
    const double a1 = -2.0 * cosW / (1.0 + alpha);
    const double a2 = (1.0 - alpha) / (1.0 + alpha);

    const int sections = stereo ? 4 : 2;
    for (int s = 0; s < sections; ++s)
    {
        hpB0[s] = b0;
        hpB1[s] = -2.0 * b0;
        hpB2[s] = b0;
        hpA1[s] = a1;
        hpA2[s] = a2;
    }
}

namespace
{
struct Biquad
{
    double b0, b1, b2, a1, a2;
};

// A peaking section from single-precision pieces: K, its square and the quotients are floats, the sums
// and the final divisions are doubles, and the denominator D is rounded to single precision once.
// numeratorTerm is the K-term of b0 and b2, denominatorTerm the one of D and a2.
Biquad peakingSection(float k, float numeratorTerm, float denominatorTerm)
{
    const float kSquared = k * k;
    const auto d = static_cast<float>(1.0 + static_cast<double>(denominatorTerm) + static_cast<double>(kSquared));
    const auto dd = static_cast<double>(d);
    Biquad b {};
    b.b0 = (1.0 + static_cast<double>(numeratorTerm) + static_cast<double>(kSquared)) / dd;
    b.b1 = 2.0 * (static_cast<double>(kSquared) - 1.0) / dd;
    b.b2 = (1.0 - static_cast<double>(numeratorTerm) + static_cast<double>(kSquared)) / dd;
    b.a1 = b.b1;
    b.a2 = (1.0 - static_cast<double>(denominatorTerm) + static_cast<double>(kSquared)) / dd;
    return b;
}
} // namespace

void LiteralCDSP::computeEqCoefficients(double sampleRate) noexcept
{
    const auto fs = static_cast<float>(sampleRate);
    // The full angle 2 pi f / fs goes into the tangent (not the usual half angle): that is the voicing.
    const auto w1 = static_cast<float>(282.7433388230814 / static_cast<double>(fs));
    const auto w2 = static_cast<float>(21991.14857512855 / static_cast<double>(fs));
    const float k1 = std::tan(w1);
    const float k2 = std::tan(w2);

    const Biquad sections[kEqSections] = {
        // 0: -16 dB cut at 45 Hz before the shaper.
        peakingSection(k1, k1 / 6.156099f, k1 / 0.9756759f),
        // 1: -3 dB cut at 3.5 kHz after section 2.
        peakingSection(k2, k2 / 0.8681785f, k2 / 0.6146233f),
        // 2: +11 dB boost at 45 Hz right after the shaper.
        peakingSection(k1, k1 * 3.548134f / 6.156099f, k1 / 6.156099f),
    };

    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < kEqSections; ++s)
        {
            eqB0[c][s] = sections[s].b0;
            eqB1[c][s] = sections[s].b1;
            eqB2[c][s] = sections[s].b2;
            eqA1[c][s] = sections[s].a1;
            eqA2[c][s] = sections[s].a2;
        }
}
} // namespace korvo::reference
