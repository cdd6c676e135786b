/*
 * Polls every kIntervalMilliseconds, from construction until destruction stops the timer, and
 * turns "Delay 1/2" off whenever "Delay x2" is on too.
 */
#include "plugin/DoubleOverridesHalf.h"

DoubleOverridesHalf::DoubleOverridesHalf(juce::AudioParameterBool& halfSwitch, juce::AudioParameterBool& doubleSwitch)
    : half(halfSwitch), doubled(doubleSwitch)
{
    startTimer(kIntervalMilliseconds);
}

DoubleOverridesHalf::~DoubleOverridesHalf()
{
    stopTimer();
}

void DoubleOverridesHalf::apply()
{
    // Writes only when both switches are on, so the host sees no gesture otherwise.
    if (!doubled.get() || !half.get())
        return;
    half.beginChangeGesture();
    half.setValueNotifyingHost(0.0f);
    half.endChangeGesture();
}
