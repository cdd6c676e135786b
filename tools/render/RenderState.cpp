/*
 * Loads either a VST3 preset file or the plug-in's own saved bytes into a hosted plug-in, telling
 * them apart by their first four bytes, and also reads the plug-in's own settings back out. Preset
 * files go through JUCE's extensions visitor, which hands over the VST3 client only during the
 * visit. Own-state bytes are checked as XML, then merged into the plug-in's whole current state
 * and set back as one blob.
 */
#include "tools/render/RenderState.h"

#include "plugin/ParameterTable.h"
#include "plugin/SafeXml.h"
#include "tools/soak/HostedState.h"

#include <cstring>
#include <functional>
#include <utility>

namespace korvo::render
{
namespace
{
// A VST3 preset file: "VST3", a version, the 32 ASCII characters of the plug-in's class ID, then chunks.
constexpr size_t kPresetHeaderSize = 48;

bool startsWith(const juce::MemoryBlock& bytes, const char* magic)
{
    // The size is checked first so that memcmp never reads past the end of a shorter block.
    return bytes.getSize() >= std::strlen(magic) && std::memcmp(bytes.getData(), magic, std::strlen(magic)) == 0;
}

juce::String classIdOf(const juce::MemoryBlock& preset)
{
    // The class ID starts at byte 8, after "VST3" and a 4-byte version, and runs for 32
    // characters; loadPreset checks the file for the 48-byte header first.
    return juce::String(static_cast<const char*>(preset.getData()) + 8, 32);
}

// Runs `use` on the preset-file side of JUCE's VST3 hosting, which exists only during the visit.
struct PresetAccess : juce::ExtensionsVisitor
{
    explicit PresetAccess(std::function<void(const VST3Client&)> f) : use(std::move(f)) {}
    void visitVST3Client(const VST3Client& client) override
    {
        use(client);
        // visited is set only after use has run, so it stays false when the plug-in is not a VST3
        // and getExtensions never calls this.
        visited = true;
    }
    std::function<void(const VST3Client&)> use;
    bool visited = false;
};

juce::String loadPreset(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file)
{
    if (file.getSize() < kPresetHeaderSize)
        return "the VST3 preset is cut short";
    juce::String refused;
    PresetAccess access(
        [&](const juce::ExtensionsVisitor::VST3Client& client)
        {
            const auto ours = classIdOf(client.getPreset());
            // The file's class ID is compared with the one in the plug-in's current preset before
            // setPreset, so a preset of another plug-in is refused and never applied.
            if (classIdOf(file) != ours)
                refused = "the VST3 preset belongs to another plug-in (class " + classIdOf(file) + ", Korvo's is " +
                          ours + ")";
            else if (!client.setPreset(file))
                refused = "the VST3 preset is damaged: the plug-in could not read it";
        });
    plugin.getExtensions(access);
    return access.visited ? refused : "the plug-in is not a VST3, so it cannot load a .vstpreset";
}

juce::String loadOwnState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file)
{
    // The bytes must parse, with the expected root tag, before anything touches the plug-in, so a
    // damaged file leaves the plug-in's state unchanged.
    const auto settings = korvo::parseOutsideBinaryXml(file.getData(), static_cast<int>(file.getSize()));
    if (settings == nullptr ||
        !settings->getTagName().equalsIgnoreCase(juce::String(kStateTag.data(), kStateTag.size())))
        return "the saved state is damaged: its settings do not parse";
    juce::MemoryBlock hostState;
    // The plug-in's whole current state is read, combined with the file by withComponentState, and
    // set back, instead of the file being passed straight to setStateInformation.
    plugin.getStateInformation(hostState);
    const auto updated = soak::withComponentState(hostState, file);
    plugin.setStateInformation(updated.getData(), static_cast<int>(updated.getSize()));
    return {};
}
} // namespace

juce::String loadState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file)
{
    if (startsWith(file, "VST3"))
        return loadPreset(plugin, file);
    if (startsWith(file, "VC2!"))
        return loadOwnState(plugin, file);
    return "neither Korvo's saved state nor a VST3 preset (.vstpreset)";
}

juce::MemoryBlock ownState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState, bytes;
    plugin.getStateInformation(hostState);
    // When savedSettings yields nothing, the returned block stays empty.
    if (const auto settings = soak::savedSettings(hostState))
        juce::AudioProcessor::copyXmlToBinary(*settings, bytes);
    return bytes;
}
} // namespace korvo::render
