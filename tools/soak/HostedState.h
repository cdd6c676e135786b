#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvo::soak
{
// What JUCE's VST3 host saves of a plug-in: the component's state (the plug-in's own bytes) and the
// controller's, each base64 text inside one XML element in JUCE's binary envelope.

// The plug-in's own bytes inside a host-saved state; empty when there are none.
juce::MemoryBlock componentState(const juce::MemoryBlock& hostState);

// The host-saved state with the plug-in's own bytes replaced, as a damaged project file would carry them.
juce::MemoryBlock withComponentState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& component);

// The plug-in's settings element inside a host-saved state, or null when there is none that parses.
std::unique_ptr<juce::XmlElement> savedSettings(const juce::MemoryBlock& hostState);
} // namespace korvo::soak
