// libFuzzer target: a saved sound given to korvo-render --state, Korvo's own state or a .vstpreset, reaching
// the plug-in through JUCE's VST3 hosting and the VST3 wrapper's own reading of its state. It is loaded or
// refused with a reason; a refused file leaves every setting as it was.
#include "tests/fuzz/FuzzHarness.h"
#include "tools/render/RenderState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
struct Instance
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    Instance()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, KORVO_VST3_BUNDLE);
        juce::String error;
        if (types.size() == 1)
            plugin = format.createInstanceFromDescription(*types[0], 48000.0, 512, error);
        if (plugin == nullptr)
            std::abort();
    }
};

std::vector<float> settings(juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back(parameter->getValue());
    return values;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The plug-ins a tool loads never ask the vendor's server.
    setenv("KORVO_NO_UPDATE_CHECK", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& plugin = *korvo::fuzz::kept<Instance>().plugin;
    const auto before = settings(plugin);
    const auto refused = korvo::render::loadState(plugin, juce::MemoryBlock(data, size));
    const auto after = settings(plugin);
    if (refused.isNotEmpty() && after != before)
        std::abort(); // a refused file changed the sound
    for (const float value : after)
        if (!(value >= 0.0f && value <= 1.0f))
            std::abort();
    return 0;
}
