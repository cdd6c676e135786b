#include "dsp/CDSP.h"

#include <algorithm>
#include <cmath>

// The filter's step, feedback and range position for smoothed level s, memoised with the level and
// rate they belong to: the chain calls this only when either has moved, so a knob at rest costs no pow.
// The step stays at or below kFilterStepLimit, where the resonant recursion is still stable.
void CDSP::updateFilterCoefficients(double s, double sampleRate) noexcept
{
    double a, q, t;
    if (s > 0.51)
    {
        t = (s - 0.51) / 0.49;
        a = std::min(0.99, std::pow(t, 4.0));
        q = std::min(0.85, std::pow(0.8 * std::pow(t, 0.2), 0.2));
    }
    else
    {
        t = s / 0.49;
        a = std::max(0.0111, std::pow(t, 3.0));
        q = std::pow(0.85 * (1.0 - a), 0.3);
    }
    const double f = std::min(kFilterStepLimit, (a * 24000.0 + a * 24000.0) / sampleRate);
    filterMemoLevel = s;
    filterMemoRate = sampleRate;
    filterMemoT = t;
    filterMemoF = f;
    filterMemoFeedback = q / (1.0 - f) + q;
}
