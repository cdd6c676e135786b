#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// "Delay x2" wins over "Delay 1/2". Block processing follows x2 for the sound on its own and writes
// nothing; this keeper, on the message thread, switches 1/2 off when it finds both on (a host's automation
// or a restored project can leave them so), inside a gesture, so host and window see the rule's outcome
// as a change they can record and undo. It looks as often as the window refreshes, open or not.
class DoubleOverridesHalf : private juce::Timer
{
public:
    DoubleOverridesHalf(juce::AudioParameterBool& half, juce::AudioParameterBool& doubled);
    ~DoubleOverridesHalf() override;

    // Message thread: switches 1/2 off now if x2 is on too.
    void apply();

    static constexpr int kIntervalMilliseconds = 50;

private:
    void timerCallback() override { apply(); }

    juce::AudioParameterBool& half;
    juce::AudioParameterBool& doubled;
};
