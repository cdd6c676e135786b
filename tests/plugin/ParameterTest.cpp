#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

juce::RangedAudioParameter* typedPointer(KorvoAudioProcessor& p, const std::string& id)
{
    const std::pair<const char*, juce::RangedAudioParameter*> pointers[] = {
        { "dbEnable", p.dbEnable },
        { "dbStop1_8", p.dbStop1_8 },
        { "dbStop1_4", p.dbStop1_4 },
        { "dbStop1_2", p.dbStop1_2 },
        { "dbDistortionEnable", p.dbDistortionEnable },
        { "dbDistortion", p.dbDistortion },
        { "dbDistortionMode", p.dbDistortionMode },
        { "dbFilterEnable", p.dbFilterEnable },
        { "dbFilter", p.dbFilter },
        { "dbHPDelayLink", p.dbHPDelayLink },
        { "dbLPDelayLink", p.dbLPDelayLink },
        { "dbDelayEnable", p.dbDelayEnable },
        { "dbDelay", p.dbDelay },
        { "dbDelayHalf", p.dbDelayHalf },
        { "dbDelayDouble", p.dbDelayDouble },
        { "dbDelayLink", p.dbDelayLink },
        { "dbDelayRev", p.dbDelayRev },
        { "dbDelayL1", p.dbDelayL1 },
        { "dbDelayL2", p.dbDelayL2 },
        { "dbDelayL3", p.dbDelayL3 },
        { "dbDelayL4", p.dbDelayL4 },
        { "dbDelayR1", p.dbDelayR1 },
        { "dbDelayR2", p.dbDelayR2 },
        { "dbDelayR3", p.dbDelayR3 },
        { "dbDelayR4", p.dbDelayR4 },
    };
    for (const auto& [name, pointer] : pointers)
        if (id == name)
            return pointer;
    return nullptr;
}

struct Row
{
    const char* id;
    const char* name;
    bool isSwitch;
    float defaultValue;
};

// The host's list, index by index.
const Row kExpected[] = {
    { "dbEnable", "Enable", true, 1.0f },
    { "dbStop1_8", "1/8stop", true, 0.0f },
    { "dbStop1_4", "1/4stop", true, 0.0f },
    { "dbStop1_2", "1/2stop", true, 0.0f },
    { "dbDistortionEnable", "Distortion Enable", true, 1.0f },
    { "dbDistortion", "Distortion Level", false, 0.0f },
    { "dbDistortionMode", "Distortion Mode", true, 0.0f },
    { "dbFilterEnable", "Filter Enable", true, 1.0f },
    { "dbFilter", "Filter Level", false, 0.5f },
    { "dbHPDelayLink", "HPF DelayLink", true, 0.0f },
    { "dbLPDelayLink", "LPF DelayLink", true, 0.0f },
    { "dbDelayEnable", "Delay Enable", true, 1.0f },
    { "dbDelay", "Delay Level", false, 0.0f },
    { "dbDelayHalf", "Delay 1/2", true, 0.0f },
    { "dbDelayDouble", "Delay x2", true, 0.0f },
    { "dbDelayLink", "Delay Link", true, 0.0f },
    { "dbDelayRev", "Delay REV", true, 0.0f },
    { "dbDelayL1", "1/16 (L)", true, 0.0f },
    { "dbDelayL2", "1/8 (L)", true, 0.0f },
    { "dbDelayL3", "Dotted 1/8 (L)", true, 1.0f },
    { "dbDelayL4", "1/4 (L)", true, 0.0f },
    { "dbDelayR1", "1/16 (R)", true, 0.0f },
    { "dbDelayR2", "1/8 (R)", true, 0.0f },
    { "dbDelayR3", "Dotted 1/8 (R)", true, 0.0f },
    { "dbDelayR4", "1/4 (R)", true, 1.0f },
};

class Parameters : public testing::Test
{
protected:
    KorvoAudioProcessor processor;
};
} // namespace

TEST_F(Parameters, ListHoldsTheTwentyFiveInTheirFixedOrderWithTheirDefaults)
{
    const auto& list = processor.getParameters();
    ASSERT_EQ(list.size(), 25);

    for (int i = 0; i < 25; ++i)
    {
        const auto& expected = kExpected[i];
        SCOPED_TRACE(expected.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(list[i]);
        ASSERT_NE(parameter, nullptr);

        EXPECT_EQ(parameter->getParameterID(), expected.id);
        EXPECT_EQ(parameter->getVersionHint(), 0);
        EXPECT_EQ(parameter->getName(100), expected.name);
        EXPECT_EQ(parameter->getParameterIndex(), i);
        EXPECT_EQ(parameter->getValue(), expected.defaultValue);
        EXPECT_EQ(parameter->getDefaultValue(), expected.defaultValue);
        EXPECT_EQ(parameter->getLabel(), "");
        EXPECT_TRUE(parameter->isAutomatable());
        EXPECT_FALSE(parameter->isMetaParameter());
        EXPECT_EQ(parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ(dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr, expected.isSwitch);
        EXPECT_EQ(typedPointer(processor, expected.id), parameter);
    }

    EXPECT_EQ(processor.getParameters()[16], processor.dbDelayRev);
}

TEST_F(Parameters, LevelsSnapToThousandthsAndShowTwoDecimals)
{
    struct Case
    {
        float normalised;
        float snapped;
        const char* text;
    };
    const Case cases[] = {
        { 0.1234f, 0.123f, "0.12" }, { 0.5f, 0.5f, "0.50" },    { 1.0f, 1.0f, "1.00" },
        { 0.0f, 0.0f, "0.00" },      { 0.9996f, 1.0f, "1.00" }, { 0.0004f, 0.0f, "0.00" },
    };

    for (auto* level : { processor.dbDistortion, processor.dbFilter, processor.dbDelay })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(level->getName(100) + " at " + juce::String(c.normalised));
            level->setValueNotifyingHost(c.normalised);
            EXPECT_FLOAT_EQ(level->get(), c.snapped);
            EXPECT_EQ(level->getCurrentValueAsText(), c.text);
        }
    }

    processor.dbFilter->setValueNotifyingHost(0.1234f);
    EXPECT_EQ(processor.dbFilter->get(), 0.123f);
}

TEST_F(Parameters, SwitchesAreOnFromOneHalf)
{
    const std::pair<float, bool> cases[] = { { 0.5f, true }, { 0.49f, false }, { 1.0f, true }, { 0.0f, false } };
    for (const auto& [value, on] : cases)
    {
        processor.dbDelayRev->setValueNotifyingHost(value);
        EXPECT_EQ(processor.dbDelayRev->get(), on) << "value " << value;
    }
}

TEST_F(Parameters, EveryDisplayNameIsDistinct)
{
    juce::StringArray names;
    for (auto* parameter : processor.getParameters())
        names.addIfNotAlreadyThere(parameter->getName(100));
    EXPECT_EQ(names.size(), 25);
}
