#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvo::test
{
// The built bundle, as a DAW would find it on disk.
juce::File korvoBundle();

// The bundle's description as JUCE's VST3 host reads it from the plug-in's factory.
juce::PluginDescription korvoDescription();

// A fresh instance of the plug-in loaded through JUCE's VST3 hosting. Fails the current test (and
// returns null) when the bundle does not load.
std::unique_ptr<juce::AudioPluginInstance> loadKorvo(double sampleRate = 44100.0, int blockSize = 512);
} // namespace korvo::test
