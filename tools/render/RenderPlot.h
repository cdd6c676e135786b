#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

namespace korvo::render
{
// Input and output side by side: waveforms on top, spectrograms below (0 to 16 kHz, log magnitude).
juce::Image drawRenderPlot(const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                           double sampleRate);
} // namespace korvo::render
