#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

namespace korvo::fuzz
{
// The framework and whatever a target keeps for the whole run, made on the first input. They are torn
// down by an exit handler registered after both exist, so before the framework's own statics (the timer
// thread, its shutdown listeners and the list of what to delete at shutdown), which their teardown uses.
template <typename Kept>
Kept& kept()
{
    struct Harness
    {
        juce::ScopedJuceInitialiser_GUI juce;
        Kept value;
    };
    static Harness* harness = nullptr;
    if (harness == nullptr)
    {
        harness = new Harness();
        std::atexit(
            []
            {
                delete harness;
                harness = nullptr;
            });
    }
    return harness->value;
}
} // namespace korvo::fuzz
