// korvo-hostview: loads a VST3 bundle through JUCE's VST3 hosting, as a DAW would, and prints what the
// host sees of it: identity, buses and the parameter list with each parameter's default.
#include "tools/KeepPluginsOffline.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
// Scans the bundle for plug-in types and loads only the first, at 48 kHz with 512-sample blocks;
// prints the reason and returns 1 when none is found or loading fails, otherwise returns 0.
int showHostView(const juce::String& bundlePath)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundlePath);
    if (types.isEmpty())
    {
        std::cerr << "korvo-hostview: no VST3 plug-in found in " << bundlePath << "\n";
        return 1;
    }

    const auto& description = *types[0];
    juce::String error;
    // error receives the host's message only when this returns null.
    auto plugin = format.createInstanceFromDescription(description, 48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::cerr << "korvo-hostview: the host could not load " << bundlePath << ": " << error << "\n";
        return 1;
    }

    std::cout << description.name << " " << description.version << " by " << description.manufacturerName << " ("
              << description.category << ", " << plugin->getTotalNumInputChannels() << " in / "
              << plugin->getTotalNumOutputChannels() << " out)\n";
    std::cout << "Parameters as the host sees them:\n";
    // Each row shows the index padded to two places, the name cut to 64 characters and padded to
    // 20, and the default value as the plug-in's own text.
    for (auto* parameter : plugin->getParameters())
        std::cout << "  " << juce::String(parameter->getParameterIndex()).paddedLeft(' ', 2) << "  "
                  << parameter->getName(64).paddedRight(' ', 20) << " default "
                  << parameter->getText(parameter->getDefaultValue(), 16) << "\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    korvo::tools::keepPluginsOffline();
    if (argc != 2)
    {
        std::cerr << "usage: korvo-hostview <path to Korvo.vst3>\n";
        return 2;
    }
    // Lives until main returns, so the plug-in created inside showHostView is destroyed while JUCE
    // is still initialised.
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative path is resolved against the working directory; an absolute one is used as given.
    return showHostView(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]).getFullPathName());
}
