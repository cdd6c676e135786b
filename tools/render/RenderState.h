#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvo::render
{
// Loads a saved sound into a Korvo loaded through JUCE's VST3 hosting: either the bytes the plug-in
// itself saves (what --save-state writes) or a VST3 preset file (.vstpreset) a host wrote. Returns an
// empty string, or why the file was refused (not a Korvo state, a preset of another plug-in, damaged).
juce::String loadState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file);

// The bytes the plug-in saves of its settings, as --state reads them back.
juce::MemoryBlock ownState(juce::AudioPluginInstance& plugin);
} // namespace korvo::render
