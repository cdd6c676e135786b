#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace korvo
{
// The processor's switches and levels, each counting its edits in one counter they share: block
// processing sees from the count alone whether any value may have moved since it last read them.
// JUCE passes every change of value through setValue, which stores the value and then calls
// valueChanged; the count goes up after the store, so a reader that sees the new count sees the new value.
using EditCount = std::atomic<std::uint32_t>;

class CountedSwitch final : public juce::AudioParameterBool
{
public:
    CountedSwitch(const juce::ParameterID& id, const juce::String& displayName, bool defaultValue,
                  EditCount& sharedCount)
        : juce::AudioParameterBool(id, displayName, defaultValue), edits(sharedCount)
    {
    }

private:
    void valueChanged(bool) override { edits.fetch_add(1, std::memory_order_release); }

    EditCount& edits;
};

class CountedLevel final : public juce::AudioParameterFloat
{
public:
    CountedLevel(const juce::ParameterID& id, const juce::String& displayName, float minimum, float maximum,
                 float defaultValue, EditCount& sharedCount)
        : juce::AudioParameterFloat(id, displayName, minimum, maximum, defaultValue), edits(sharedCount)
    {
    }

private:
    void valueChanged(float) override { edits.fetch_add(1, std::memory_order_release); }

    EditCount& edits;
};
} // namespace korvo
