#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvo::render
{
// Eight seconds of drums and bass at 120 bpm (four bars), generated in code so that the demo needs no
// audio file: kick, snare, closed hats and a plucked saw bass line.
juce::AudioBuffer<float> makeDemoLoop(double sampleRate);
} // namespace korvo::render
