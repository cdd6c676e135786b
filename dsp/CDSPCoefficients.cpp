#include "dsp/CDSP.h"

#include <cmath>

void CDSP::computeSendCoefficients(double sampleRate, bool stereo) noexcept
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
    sendLeftRate = sampleRate;
    if (stereo)
        sendRightRate = sampleRate;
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

void CDSP::computeEqCoefficients(double sampleRate) noexcept
{
    const auto fs = static_cast<float>(sampleRate);
    // The full angle 2 pi f / fs goes into the tangent (not the usual half angle): that is the voicing. So
    // each section centres at twice the frequency its angle names: 90 Hz for the 45 Hz angle, 7 kHz for
    // the 3.5 kHz one.
    const auto w1 = static_cast<float>(282.7433388230814 / static_cast<double>(fs));
    const auto w2 = static_cast<float>(21991.14857512855 / static_cast<double>(fs));
    const float k1 = std::tan(w1);
    const float k2 = std::tan(w2);

    const Biquad sections[kEqSections] = {
        // 0: -16 dB cut at 90 Hz before the shaper.
        peakingSection(k1, k1 / 6.156099f, k1 / 0.9756759f),
        // 1: -3 dB cut at 7 kHz after section 2.
        peakingSection(k2, k2 / 0.8681785f, k2 / 0.6146233f),
        // 2: +11 dB boost at 90 Hz right after the shaper.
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
    eqCoefficientsRate = sampleRate;
}
