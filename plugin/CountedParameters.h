#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <utility>

namespace korvo
{
using EditCount = std::atomic<std::uint32_t>;

// One of JUCE's parameter classes that counts its edits in a counter all the processor's parameters
// share: block processing sees from the count alone whether any value may have moved since it last read
// them. JUCE passes every change of value through setValue, which stores the value and then calls
// valueChanged; the count goes up after the store, so a reader that sees the new count sees the new value.
template <typename Parameter, typename Value>
class Counted final : public Parameter
{
public:
    template <typename... Arguments>
    explicit Counted(EditCount& sharedCount, Arguments&&... arguments)
        : Parameter(std::forward<Arguments>(arguments)...), edits(sharedCount)
    {
    }

private:
    void valueChanged(Value) override { edits.fetch_add(1, std::memory_order_release); }

    EditCount& edits;
};

using CountedSwitch = Counted<juce::AudioParameterBool, bool>;
using CountedLevel = Counted<juce::AudioParameterFloat, float>;
} // namespace korvo
