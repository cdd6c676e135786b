/*
 * Finds, describes and loads the built plug-in bundle through JUCE's VST3 hosting. korvoBundle
 * gives the path that the build passes in through KORVO_VST3_BUNDLE. korvoDescription scans that
 * bundle and needs exactly one plug-in type in it. loadKorvo creates an instance from that
 * description. Failures are recorded as non-fatal test failures and return an empty description or
 * null, so callers must check before using the result.
 */
#include "tests/host/HostFixture.h"

#include <gtest/gtest.h>

namespace korvo::test
{
juce::File korvoBundle()
{
    return juce::File(KORVO_VST3_BUNDLE);
}

juce::PluginDescription korvoDescription()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, korvoBundle().getFullPathName());
    // Zero types means the bundle did not load, and more than one means the single-description
    // assumption no longer holds; either way an empty description is returned so the test carries
    // on and fails.
    if (types.size() != 1)
    {
        ADD_FAILURE() << "expected one plug-in in " << KORVO_VST3_BUNDLE << ", found " << types.size();
        return {};
    }
    return *types[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadKorvo(double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    // The description is rescanned on every call, so each instance starts from a fresh scan of the
    // bundle on disk.
    auto instance = format.createInstanceFromDescription(korvoDescription(), sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << "loading Korvo failed: " << error;
    return instance;
}
} // namespace korvo::test
