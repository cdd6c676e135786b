// Project files damaged where the framework keeps its own small section of the saved state (the bypass
// switch, behind the plug-in's bytes, sized by the 8 bytes before its closing tag). A size pointing
// outside the data made the plug-in read far past the end of the state and take the host down with it.
#include "tests/host/HostFixture.h"
#include "tools/soak/HostedState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

using korvo::test::loadKorvo;

TEST(HostState, ASectionSizeThatDoesNotFitIsIgnoredAndTheSettingsStillComeBack)
{
    auto plugin = loadKorvo();
    ASSERT_NE(plugin, nullptr);
    auto* filterLevel = plugin->getParameters()[8];
    filterLevel->setValueNotifyingHost(0.25f);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    const juce::MemoryBlock component = korvo::soak::componentState(saved);
    constexpr std::string_view kTag = "JUCEPrivateData";
    ASSERT_GT(component.getSize(), kTag.size() + sizeof(std::uint64_t));
    const auto* bytes = static_cast<const char*>(component.getData());
    ASSERT_EQ(std::string_view(bytes + component.getSize() - kTag.size(), kTag.size()), kTag);
    const size_t sizeField = component.getSize() - kTag.size() - sizeof(std::uint64_t);

    const std::uint64_t damagedSizes[] = {
        1224736797, // the size a soak run found
        std::numeric_limits<std::uint64_t>::max(),
        component.getSize(), // just past the data
        sizeField,           // leaves no room for the section's leading zeros
        sizeField - 7,
    };
    for (const std::uint64_t size : damagedSizes)
    {
        SCOPED_TRACE(size);
        juce::MemoryBlock damaged(component);
        std::memcpy(static_cast<char*>(damaged.getData()) + sizeField, &size, sizeof size);
        const juce::MemoryBlock state = korvo::soak::withComponentState(saved, damaged);

        filterLevel->setValueNotifyingHost(0.75f);
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_NEAR(filterLevel->getValue(), 0.25f, 0.0005f);

        juce::AudioBuffer<float> buffer(2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock(buffer, midi);
    }
}
