#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace korvo::render
{
// What a mastering engineer checks first in a render, per channel and for the whole.
struct ChannelMeasures
{
    double peak = 0.0;     // largest sample magnitude
    double truePeak = 0.0; // largest magnitude between the samples too (4x oversampled, EBU R128)
    double rms = 0.0;
    juce::int64 overFullScale = 0; // samples above 0 dBFS
    juce::int64 overMinusOne = 0;  // samples above -1 dBFS
};

struct RenderReport
{
    std::vector<ChannelMeasures> channels;
    double integratedLoudness = 0.0; // LUFS (EBU R128); -infinity for silence
    juce::int64 samples = 0;
    double sampleRate = 0.0;
    double realtimeFactor = 0.0; // seconds of audio rendered per second of wall time
};

// Measures `audio` (integrated loudness and true peak through libebur128). `renderSeconds` is the wall
// time the render took.
RenderReport measure(const juce::AudioBuffer<float>& audio, double sampleRate, double renderSeconds);

// The report as JSON (levels in dBFS, loudness in LUFS; null where a level is -infinity).
juce::String toJson(const RenderReport& report);

// One line for the terminal.
juce::String summaryLine(const RenderReport& report);
} // namespace korvo::render
