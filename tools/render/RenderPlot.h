#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvo::render
{
// A stop switch held over part of the render, marked on the picture.
struct PlotMark
{
    juce::int64 start;
    juce::int64 end; // the end of the render when the stop is never released
    juce::String label;
};

// Input and output side by side on one time axis in seconds: waveforms on top, spectrograms below (0 to
// 16 kHz, with their dB colour scale underneath), and the stops marked on the output.
juce::Image drawRenderPlot(const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                           double sampleRate, const std::vector<PlotMark>& stops);

// The colour of a spectrogram level from -100 dB (0) to 0 dB (1).
juce::Colour spectrogramColour(float level);
} // namespace korvo::render
