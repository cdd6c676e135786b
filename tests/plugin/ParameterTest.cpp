/*
 * Compares the processor's 25 parameters with an expected table, index by index: ID, name, kind,
 * default and flags, and that each typed member pointer is the same object as its list entry. It
 * also checks, through the members' addresses, that the typed pointers are declared in the
 * parameter table's member order. Further tests cover how levels snap and print, where a switch
 * turns on, that display names are distinct, and that every way of changing a value moves the
 * processor's edit count. Each test gets a fresh processor from the fixture.
 */
#include "plugin/ParameterTable.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Each typed pointer member of the processor by ID: where it lives in the object and what it holds.
struct TypedPointer
{
    // Address of the pointer member itself inside the processor, used to compare declaration
    // order.
    const void* member;
    // The parameter that member points at.
    juce::RangedAudioParameter* value;
};

// Taking the member by reference makes &member the member's own address in the processor rather
// than a copy's.
template <typename Parameter>
TypedPointer typed(Parameter* const& member)
{
    return { &member, member };
}

// Looks up an ID by name; an ID not listed gives two null pointers.
TypedPointer typedPointer(KorvoAudioProcessor& p, const std::string& id)
{
    const std::pair<const char*, TypedPointer> pointers[] = {
        { "dbEnable", typed(p.dbEnable) },
        { "dbStop1_8", typed(p.dbStop1_8) },
        { "dbStop1_4", typed(p.dbStop1_4) },
        { "dbStop1_2", typed(p.dbStop1_2) },
        { "dbDistortionEnable", typed(p.dbDistortionEnable) },
        { "dbDistortion", typed(p.dbDistortion) },
        { "dbDistortionMode", typed(p.dbDistortionMode) },
        { "dbFilterEnable", typed(p.dbFilterEnable) },
        { "dbFilter", typed(p.dbFilter) },
        { "dbHPDelayLink", typed(p.dbHPDelayLink) },
        { "dbLPDelayLink", typed(p.dbLPDelayLink) },
        { "dbDelayEnable", typed(p.dbDelayEnable) },
        { "dbDelay", typed(p.dbDelay) },
        { "dbDelayHalf", typed(p.dbDelayHalf) },
        { "dbDelayDouble", typed(p.dbDelayDouble) },
        { "dbDelayLink", typed(p.dbDelayLink) },
        { "dbDelayRev", typed(p.dbDelayRev) },
        { "dbDelayL1", typed(p.dbDelayL1) },
        { "dbDelayL2", typed(p.dbDelayL2) },
        { "dbDelayL3", typed(p.dbDelayL3) },
        { "dbDelayL4", typed(p.dbDelayL4) },
        { "dbDelayR1", typed(p.dbDelayR1) },
        { "dbDelayR2", typed(p.dbDelayR2) },
        { "dbDelayR3", typed(p.dbDelayR3) },
        { "dbDelayR4", typed(p.dbDelayR4) },
    };
    for (const auto& [name, pointer] : pointers)
        if (id == name)
            return pointer;
    return { nullptr, nullptr };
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

// Each test gets a newly built processor, so the defaults hold at the start of every test.
class Parameters : public testing::Test
{
protected:
    KorvoAudioProcessor processor;
};
} // namespace

TEST_F(Parameters, ListHoldsTheTwentyFiveInTheirFixedOrderWithTheirDefaults)
{
    const auto& list = processor.getParameters();
    // Asserted, so the loop below never reads past the 25 rows of the expected table.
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
        // Switches must be boolean parameters and levels must not be.
        EXPECT_EQ(dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr, expected.isSwitch);
        // The typed member for this ID must be the very object at this index of the host's list.
        EXPECT_EQ(typedPointer(processor, expected.id).value, parameter);
    }

    EXPECT_EQ(processor.getParameters()[16], processor.dbDelayRev);
}

// The typed pointers are declared switches first, in an order of their own, which the parameter table's
// member column names.
TEST_F(Parameters, TypedPointersAreDeclaredInTheTablesMemberOrder)
{
    const char* const memberOrder[] = {
        "dbEnable",         "dbStop1_8",      "dbStop1_4",     "dbStop1_2",     "dbDistortionEnable",
        "dbDistortionMode", "dbFilterEnable", "dbHPDelayLink", "dbLPDelayLink", "dbDelayEnable",
        "dbDelayRev",       "dbDelayHalf",    "dbDelayDouble", "dbDelayLink",   "dbDelayL1",
        "dbDelayL2",        "dbDelayL3",      "dbDelayL4",     "dbDelayR1",     "dbDelayR2",
        "dbDelayR3",        "dbDelayR4",      "dbDistortion",  "dbFilter",      "dbDelay",
    };
    // One slot for each table entry in the member order.
    ASSERT_EQ(std::size(memberOrder), korvo::kMemberOrder.size());
    const void* previous = nullptr;
    for (size_t slot = 0; slot < std::size(memberOrder); ++slot)
    {
        SCOPED_TRACE(memberOrder[slot]);
        // Each slot of the member order is an index into the parameter table, and the entry there
        // must carry this slot's ID.
        EXPECT_EQ(korvo::kParameters[static_cast<size_t>(korvo::kMemberOrder[slot])].id, memberOrder[slot]);
        const void* member = typedPointer(processor, memberOrder[slot]).member;
        // std::less gives a total order on pointers, so comparing addresses of different members
        // is well defined; rising addresses mean the members are declared in this order.
        EXPECT_TRUE(previous == nullptr || std::less<const void*>()(previous, member));
        previous = member;
    }
}

TEST_F(Parameters, LevelsSnapToThousandthsAndShowTwoDecimals)
{
    struct Case
    {
        float normalised;
        float snapped;
        const char* text;
    };
    // Values snap to thousandths and print with two decimals: 0.1234 becomes 0.123 and prints
    // "0.12", 0.9996 rounds up to 1.0 and 0.0004 down to 0.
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

    // An exact comparison: the snapped value must be the float 0.123f itself, not merely close to
    // it.
    processor.dbFilter->setValueNotifyingHost(0.1234f);
    EXPECT_EQ(processor.dbFilter->get(), 0.123f);
}

TEST_F(Parameters, SwitchesAreOnFromOneHalf)
{
    // The threshold is inclusive: 0.5 is on and 0.49 is off.
    const std::pair<float, bool> cases[] = { { 0.5f, true }, { 0.49f, false }, { 1.0f, true }, { 0.0f, false } };
    for (const auto& [value, on] : cases)
    {
        processor.dbDelayRev->setValueNotifyingHost(value);
        EXPECT_EQ(processor.dbDelayRev->get(), on) << "value " << value;
    }
}

TEST_F(Parameters, EveryDisplayNameIsDistinct)
{
    // Duplicates are dropped when added, so a count of 25 means all 25 names differ.
    juce::StringArray names;
    for (auto* parameter : processor.getParameters())
        names.addIfNotAlreadyThere(parameter->getName(100));
    EXPECT_EQ(names.size(), 25);
}

// Block processing takes a block's controls from its first sample for as long as the parameters' edit
// count stands still, so every way a value can change must move the count: the window and the host's
// gestures (setValueNotifyingHost), the host's automation (setValue) and a loaded state.
TEST_F(Parameters, EveryEditOfEveryParameterMovesTheEditCount)
{
    const std::pair<const char*, std::function<void(juce::RangedAudioParameter&, float)>> ways[] = {
        { "setValueNotifyingHost", [](juce::RangedAudioParameter& p, float v) { p.setValueNotifyingHost(v); } },
        { "setValue", [](juce::RangedAudioParameter& p, float v) { p.setValue(v); } },
    };
    for (const auto& [way, edit] : ways)
        for (auto* parameter : processor.getParameters())
        {
            auto& ranged = *dynamic_cast<juce::RangedAudioParameter*>(parameter);
            const auto before = processor.parameterEdits.load();
            // Each edit moves the value to the opposite end, so it really changes: below 0.5 it
            // goes to 1, otherwise to 0.
            edit(ranged, ranged.getValue() < 0.5f ? 1.0f : 0.0f);
            EXPECT_NE(processor.parameterEdits.load(), before) << way << " " << ranged.getParameterID();
        }

    // The loop left this processor's filter at 1.0 (default 0.5, then 0 by the first way, then 1
    // by the second), so a state whose filter is 0.9 really changes a value when loaded.
    juce::MemoryBlock state;
    KorvoAudioProcessor source;
    source.dbFilter->setValueNotifyingHost(0.9f);
    source.getStateInformation(state);
    const auto beforeLoad = processor.parameterEdits.load();
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NE(processor.parameterEdits.load(), beforeLoad);
}
