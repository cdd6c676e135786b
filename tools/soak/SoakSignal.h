#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>

namespace korvo::soak
{
// The soak's input: noise, sines (one per channel) or silence, always within 0 dBFS, now and then with a
// single infinite or NaN sample, as a broken plug-in in front of Korvo might send.
class SoakSignal
{
public:
    // Picks a new kind of signal with new amplitudes and frequencies.
    void change(juce::Random& random, double sampleRate);

    // The next n samples of both channels; returns whether a non-finite sample was put in.
    bool fill(juce::Random& random, double* left, double* right, int n);

    std::string describe() const;

private:
    enum class Kind
    {
        noise,
        sines,
        silence
    };

    Kind kind = Kind::silence;
    double amplitude = 0.0;
    double phaseStep[2] {}, phase[2] {};
};
} // namespace korvo::soak
