/*
 * Checks the parameter list a DAW sees through JUCE's VST3 hosting, position by position against
 * kHostList: name, default, current value on a fresh instance, automatability and the hosted
 * parameter ID. It also checks that the last entry is the host's bypass parameter, and that a
 * level parameter's text shows two decimals.
 */
#include "tests/host/HostFixture.h"

#include <gtest/gtest.h>

namespace
{
struct Row
{
    const char* name;
    float defaultValue;
};

// What a DAW lists, index by index: the 25 parameters, then the framework's own bypass.
const Row kHostList[] = {
    { "Enable", 1.0f },
    { "1/8stop", 0.0f },
    { "1/4stop", 0.0f },
    { "1/2stop", 0.0f },
    { "Distortion Enable", 1.0f },
    { "Distortion Level", 0.0f },
    { "Distortion Mode", 0.0f },
    { "Filter Enable", 1.0f },
    { "Filter Level", 0.5f },
    { "HPF DelayLink", 0.0f },
    { "LPF DelayLink", 0.0f },
    { "Delay Enable", 1.0f },
    { "Delay Level", 0.0f },
    { "Delay 1/2", 0.0f },
    { "Delay x2", 0.0f },
    { "Delay Link", 0.0f },
    { "Delay REV", 0.0f },
    { "1/16 (L)", 0.0f },
    { "1/8 (L)", 0.0f },
    { "Dotted 1/8 (L)", 1.0f },
    { "1/4 (L)", 0.0f },
    { "1/16 (R)", 0.0f },
    { "1/8 (R)", 0.0f },
    { "Dotted 1/8 (R)", 0.0f },
    { "1/4 (R)", 1.0f },
    { "Bypass", 0.0f },
};
} // namespace

TEST(HostParameters, HostSeesTheParametersInOrderThenBypass)
{
    auto plugin = korvo::test::loadKorvo();
    ASSERT_NE(plugin, nullptr);

    const auto& list = plugin->getParameters();
    // Asserted before the loop, so indexing kHostList, which has 26 rows, stays in bounds.
    ASSERT_EQ(list.size(), 26);
    for (int i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE(kHostList[i].name);
        // A limit of 100 characters keeps any of these names from being shortened.
        EXPECT_EQ(list[i]->getName(100), kHostList[i].name);
        EXPECT_EQ(list[i]->getDefaultValue(), kHostList[i].defaultValue);
        // Checked on a newly loaded instance, so each current value must still equal its default.
        EXPECT_EQ(list[i]->getValue(), kHostList[i].defaultValue);
        EXPECT_TRUE(list[i]->isAutomatable());
        // Projects and automation lanes refer to these IDs: the index, Bypass included.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(list[i]);
        ASSERT_NE(hosted, nullptr);
        EXPECT_EQ(hosted->getParameterID(), juce::String(i));
    }
    // Bypass must be the same object as the last listed parameter, not a separate one.
    EXPECT_EQ(plugin->getBypassParameter(), list[25]);
}

TEST(HostParameters, LevelsSnapAndShowTwoDecimalsThroughTheHost)
{
    auto plugin = korvo::test::loadKorvo();
    ASSERT_NE(plugin, nullptr);

    // Index 8 is "Filter Level" in kHostList. 0.1234 must display as "0.12", and 1.0 as "1.00".
    auto* filter = plugin->getParameters()[8];
    filter->setValueNotifyingHost(0.1234f);
    EXPECT_EQ(filter->getCurrentValueAsText(), "0.12");
    filter->setValueNotifyingHost(1.0f);
    EXPECT_EQ(filter->getCurrentValueAsText(), "1.00");
}
