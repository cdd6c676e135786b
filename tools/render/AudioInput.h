#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace korvo::render
{
// A decoded input file: two channels (a mono file feeds both, a file with more channels gives its first
// two) at the file's own rate.
struct InputAudio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 48000.0;
};

// Decodes a WAV, AIFF or FLAC file of at most `maxSeconds`. Returns why it cannot (in words for a
// one-line message), or an empty string. A file's header is outside input: a rate, a length or a
// channel count it claims is checked before anything is made from it.
juce::String readInputAudio(std::unique_ptr<juce::InputStream> stream, double maxSeconds, InputAudio& audio);
} // namespace korvo::render
