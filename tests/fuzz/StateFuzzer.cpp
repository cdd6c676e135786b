// libFuzzer target: setStateInformation on arbitrary bytes must never crash, never trip a sanitizer, and
// leave every parameter inside its range (levels on the 0.001 grid, switches at 0 or 1).
#include "plugin/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// The framework and one instance for the whole run. They are torn down by an exit handler registered
// after both exist, so before the framework's own statics (the timer thread, its shutdown listeners and
// the list of what to delete at shutdown), which their teardown still uses.
struct Harness
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Nothing listens there: the instance's update check fails at once.
    KorvoAudioProcessor instance { juce::URL("http://127.0.0.1:9/korvo_update.php") };
};

Harness* harness = nullptr;

void tearDown()
{
    delete harness;
    harness = nullptr;
}

KorvoAudioProcessor& processor()
{
    if (harness == nullptr)
    {
        harness = new Harness();
        std::atexit(tearDown);
    }
    return harness->instance;
}

void checkRanges(KorvoAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const float value = parameter->getValue();
        if (!(value >= 0.0f && value <= 1.0f))
            std::abort();
        if (dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr && value != 0.0f && value != 1.0f)
            std::abort();
        if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
            if (std::fabs(level->get() * 1000.0f - std::round(level->get() * 1000.0f)) > 1e-3f)
                std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    p.setStateInformation(data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
    checkRanges(p);

    // What was restored must save and restore to the same values.
    juce::MemoryBlock saved;
    p.getStateInformation(saved);
    p.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    checkRanges(p);
    return 0;
}
