#include "dsp/CDSP.h"

#include <algorithm>
#include <cmath>

using korvo::both;
using korvo::Lanes;

namespace
{
// The resonant filter's two integrators on both channels.
struct FilterLanes
{
    Lanes state1, state2;

    Lanes integrate(Lanes in, Lanes f, Lanes feedback, Lanes offset) noexcept
    {
        state1 = state1 + f * ((in - state1) + feedback * (state1 - state2)) + offset;
        state2 = state2 + f * (state1 - state2);
        return state2;
    }
};
} // namespace

// One knob: a resonant low-pass below the neutral middle, a resonant high-pass above it. The links let
// the knob raise the echo level as it moves away from the middle. The filter level glides with a 6 ms
// time constant (also while the filter is off), the echo level with 2 ms.
void CDSP::filterPass(Lanes* x, double* echoLevel, const ChainControls* controls, int count, double sampleRate) noexcept
{
    const double filterKeep = filterSmoothing, filterTake = 1.0 - filterSmoothing;
    const double delayKeep = delaySmoothing, delayTake = 1.0 - delaySmoothing;
    FilterLanes highPass { korvo::loadLanes(highPassState1), korvo::loadLanes(highPassState2) };
    FilterLanes lowPass { korvo::loadLanes(lowPassState1), korvo::loadLanes(lowPassState2) };
    const Lanes offset = both(filterDenormalOffset);
    double smoothedFilter = filterLevelSmoothed;
    double smoothedDelay = delayLevelSmoothed;

    for (int i = 0; i < count; ++i)
    {
        const ChainControls& control = controls[i];
        smoothedFilter = filterKeep * smoothedFilter + filterTake * control.filterLevel;

        double delayTarget = control.delayLevel;
        if (control.filterOn)
        {
            const bool isHighPass = smoothedFilter > 0.51;
            if (isHighPass || smoothedFilter < 0.49)
            {
                if (smoothedFilter != filterMemoLevel || sampleRate != filterMemoRate)
                    updateFilterCoefficients(smoothedFilter, sampleRate);
                const Lanes f = both(filterMemoF), feedback = both(filterMemoFeedback);
                if (isHighPass)
                {
                    if (control.highPassLink)
                        delayTarget = filterMemoT;
                    x[i] = x[i] - highPass.integrate(x[i], f, feedback, offset);
                }
                else
                {
                    if (control.lowPassLink)
                        delayTarget = 1.0 - filterMemoT;
                    x[i] = lowPass.integrate(x[i], f, feedback, offset);
                }
            }
            else if (control.highPassLink || control.lowPassLink)
                delayTarget = 0.0;
        }

        smoothedDelay = delayKeep * smoothedDelay + delayTake * delayTarget;
        echoLevel[i] = smoothedDelay;
    }

    filterLevelSmoothed = smoothedFilter;
    delayLevelSmoothed = smoothedDelay;
    korvo::storeLanes(highPass.state1, highPassState1);
    korvo::storeLanes(highPass.state2, highPassState2);
    korvo::storeLanes(lowPass.state1, lowPassState1);
    korvo::storeLanes(lowPass.state2, lowPassState2);
}

// pow only when the smoothed level has moved: a knob at rest settles on one smoothed value.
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
    const double f = (a * 24000.0 + a * 24000.0) / sampleRate;
    filterMemoLevel = s;
    filterMemoRate = sampleRate;
    filterMemoT = t;
    filterMemoF = f;
    filterMemoFeedback = q / (1.0 - f) + q;
}
