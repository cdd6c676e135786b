#include "tests/editor/EditorFixture.h"
#include "tests/support/RuleSwitches.h"

#include <algorithm>
#include <array>
#include <vector>

using korvo::test::EditorTest;
using korvo::test::GestureCounter;

namespace
{
struct Stops
{
    bool s8, s4, s2;
    bool operator==(const Stops& o) const { return s8 == o.s8 && s4 == o.s4 && s2 == o.s2; }
};
} // namespace

TEST_F(EditorTest, StopClicksEngageOneStopOrReleaseThemAll)
{
    struct Case
    {
        Stops before;
        int clicked; // 0: 1/8, 1: 1/4, 2: 1/2
        Stops after;
    };
    const Case cases[] = {
        { { false, false, false }, 2, { false, false, true } }, { { false, false, false }, 0, { true, false, false } },
        { { false, true, false }, 0, { false, false, false } }, { { false, true, false }, 1, { false, false, false } },
        { { true, false, true }, 1, { false, false, false } }, // set by a host: still all released
    };
    for (const auto& c : cases)
    {
        set(processor->dbStop1_8, c.before.s8);
        set(processor->dbStop1_4, c.before.s4);
        set(processor->dbStop1_2, c.before.s2);
        tick();
        juce::ToggleButton* buttons[] = { editor->stop1_8Button.get(), editor->stop1_4Button.get(),
                                          editor->stop1_2Button.get() };
        click(*buttons[c.clicked]);
        const Stops after { processor->dbStop1_8->get(), processor->dbStop1_4->get(), processor->dbStop1_2->get() };
        EXPECT_TRUE(after == c.after) << "clicked " << c.clicked;
    }
}

TEST_F(EditorTest, HalfAndDoubleExcludeEachOther)
{
    click(*editor->delayHalfButton); // placeholder state on: the click turns it off
    tick();
    click(*editor->delayHalfButton);
    EXPECT_TRUE(processor->dbDelayHalf->get());
    click(*editor->delayDoubleButton);
    EXPECT_TRUE(processor->dbDelayDouble->get());
    EXPECT_FALSE(processor->dbDelayHalf->get());

    // Both on, as a host may leave them: half shows off, and a click on it keeps half and drops double.
    set(processor->dbDelayHalf, true);
    set(processor->dbDelayDouble, true);
    tick();
    EXPECT_FALSE(editor->delayHalfButton->getToggleState());
    EXPECT_TRUE(editor->delayDoubleButton->getToggleState());
    click(*editor->delayHalfButton);
    EXPECT_TRUE(processor->dbDelayHalf->get());
    EXPECT_FALSE(processor->dbDelayDouble->get());
}

TEST_F(EditorTest, NoteLengthsStayOnePerSideAndFollowTheLink)
{
    auto& p = *processor;
    const auto selection = [&]
    {
        juce::String s;
        for (auto* parameter : { p.dbDelayL1, p.dbDelayL2, p.dbDelayL3, p.dbDelayL4 })
            s << (parameter->get() ? "1" : "0");
        s << "/";
        for (auto* parameter : { p.dbDelayR1, p.dbDelayR2, p.dbDelayR3, p.dbDelayR4 })
            s << (parameter->get() ? "1" : "0");
        return s;
    };
    tick(); // L3 and R4 by default

    click(*editor->delayL2Button);
    EXPECT_EQ(selection(), "0100/0001") << "without the link the right side stays";

    // Clicking the selected length keeps it; the toggle shows it again after the next tick.
    click(*editor->delayL2Button);
    EXPECT_EQ(selection(), "0100/0001");
    EXPECT_FALSE(editor->delayL2Button->getToggleState());
    tick();
    EXPECT_TRUE(editor->delayL2Button->getToggleState());

    // Linking copies the left choice to the right.
    click(*editor->delayLinkButton);
    EXPECT_TRUE(p.dbDelayLink->get());
    EXPECT_EQ(selection(), "0100/0100");
    tick();

    // With the link on a new length is chosen on both sides.
    click(*editor->delayL3Button);
    EXPECT_EQ(selection(), "0010/0010");
    tick();
    click(*editor->delayR1Button);
    EXPECT_EQ(selection(), "1000/1000");
    tick();

    // A click on the selected one hands over to the other side and back, and nothing changes.
    click(*editor->delayR1Button);
    EXPECT_EQ(selection(), "1000/1000");

    // Unlinking changes nothing else.
    click(*editor->delayLinkButton);
    EXPECT_FALSE(p.dbDelayLink->get());
    EXPECT_EQ(selection(), "1000/1000");
}

TEST_F(EditorTest, LinkingAQuarterAgainstASixteenthSelectsTheQuarterOnTheRight)
{
    auto& p = *processor;
    set(p.dbDelayL3, false);
    set(p.dbDelayL4, true);
    set(p.dbDelayR4, false);
    set(p.dbDelayR1, true);
    tick();
    click(*editor->delayLinkButton);
    EXPECT_TRUE(p.dbDelayR4->get());
    EXPECT_FALSE(p.dbDelayR1->get());
}

TEST_F(EditorTest, PlainTogglesWriteTheirOwnParameterInOneGesture)
{
    GestureCounter counter;
    processor->addListener(&counter);
    tick();
    click(*editor->delayRevButton);
    EXPECT_TRUE(processor->dbDelayRev->get());
    EXPECT_EQ(counter.begins, std::vector<int> { 16 });
    EXPECT_EQ(counter.ends, std::vector<int> { 16 });
    EXPECT_EQ(counter.changes, std::vector<int> { 16 });
    processor->removeListener(&counter);
}

TEST_F(EditorTest, SliderGesturesBracketTheDragAndTheDoubleClickReset)
{
    GestureCounter counter;
    processor->addListener(&counter);
    auto& slider = *editor->filterSlider;

    editor->sliderDragStarted(&slider);
    for (double v = 0.2; v <= 0.7; v += 0.1)
        slider.setValue(v, juce::sendNotificationSync);
    editor->sliderDragEnded(&slider);
    EXPECT_EQ(counter.begins, std::vector<int> { 8 });
    EXPECT_EQ(counter.ends, std::vector<int> { 8 });
    EXPECT_FLOAT_EQ(processor->dbFilter->get(), 0.7f);
    EXPECT_GE(counter.changes.size(), 5u);

    // The framework's double-click reset sends the drag callbacks around the new value.
    counter.clear();
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent doubleClick(juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
                                       0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, juce::Time::getCurrentTime(),
                                       centre, juce::Time::getCurrentTime(), 2, false);
    slider.mouseDoubleClick(doubleClick);
    EXPECT_FLOAT_EQ(processor->dbFilter->get(), 0.5f);
    EXPECT_EQ(counter.begins, std::vector<int> { 8 });
    EXPECT_EQ(counter.ends, std::vector<int> { 8 });
    processor->removeListener(&counter);
}

TEST_F(EditorTest, SliderChangesWithinFloatToleranceSendNothing)
{
    GestureCounter counter;
    processor->addListener(&counter);
    processor->dbDelay->setValueNotifyingHost(0.25f);
    counter.clear();
    editor->delaySlider->setValue(static_cast<double>(0.25f), juce::sendNotificationSync);
    EXPECT_TRUE(counter.changes.empty());
    processor->removeListener(&counter);
}

namespace
{
using Toggle = std::unique_ptr<juce::ToggleButton> KorvoAudioProcessorEditor::*;

using namespace korvo::test::rule;

struct GestureCase
{
    const char* what;
    std::vector<int> on; // the rule switches on before the click
    Toggle clicked;
    std::vector<int> touched; // the parameters written, each in one gesture, in this order
};

const GestureCase kGestureCases[] = {
    { "engaging a stop", { l3, r4 }, &KorvoAudioProcessorEditor::stop1_8Button, { stop8 } },
    { "releasing another stop", { stop4, l3, r4 }, &KorvoAudioProcessorEditor::stop1_8Button, { stop4 } },
    { "releasing the engaged stop", { stop2, l3, r4 }, &KorvoAudioProcessorEditor::stop1_2Button, { stop2 } },
    { "a new note length: on, then the old one off",
      { l3, r4 },
      &KorvoAudioProcessorEditor::delayL1Button,
      { l1, l3 } },
    { "the selected note length", { l3, r4 }, &KorvoAudioProcessorEditor::delayL3Button, {} },
    { "a note length with the link",
      { linked, l3, r3 },
      &KorvoAudioProcessorEditor::delayL1Button,
      { l1, l3, r1, r3 } },
    { "the link onto another length", { l2, r4 }, &KorvoAudioProcessorEditor::delayLinkButton, { linked, r2, r4 } },
    { "the link onto the same length", { l3, r3 }, &KorvoAudioProcessorEditor::delayLinkButton, { linked } },
    { "unlinking", { linked, l3, r3 }, &KorvoAudioProcessorEditor::delayLinkButton, { linked } },
    { "half alone", { l3, r4 }, &KorvoAudioProcessorEditor::delayHalfButton, { half } },
    { "half against double", { doubled, l3, r4 }, &KorvoAudioProcessorEditor::delayHalfButton, { half, doubled } },
    { "double against half", { half, l3, r4 }, &KorvoAudioProcessorEditor::delayDoubleButton, { doubled, half } },
    { "a plain switch", { l3, r4 }, &KorvoAudioProcessorEditor::delayRevButton, { reverse } },
};
} // namespace

// A host in latch or touch mode writes the automation of every parameter a gesture touches, and some make
// an undo step per gesture: a click opens gestures only on the parameters whose values change.
TEST_F(EditorTest, AClickOpensGesturesOnlyOnTheParametersItChanges)
{
    GestureCounter counter;
    processor->addListener(&counter);
    for (const auto& c : kGestureCases)
    {
        SCOPED_TRACE(c.what);
        switchOnly(*processor, c.on);
        tick();
        counter.clear();
        click(*(editor.get()->*c.clicked));
        EXPECT_EQ(counter.begins, c.touched);
        EXPECT_EQ(counter.ends, c.touched);
        EXPECT_EQ(counter.changes, c.touched);
    }
    processor->removeListener(&counter);
}

namespace
{
// Records whether any write left a side of the delay without a note length.
class NoteLengthWatch : public juce::AudioProcessorParameter::Listener
{
public:
    explicit NoteLengthWatch(KorvoAudioProcessor& p)
        : left { p.dbDelayL1, p.dbDelayL2, p.dbDelayL3, p.dbDelayL4 }, right { p.dbDelayR1, p.dbDelayR2, p.dbDelayR3,
                                                                               p.dbDelayR4 }
    {
        for (auto* parameter : all())
            parameter->addListener(this);
    }
    ~NoteLengthWatch() override
    {
        for (auto* parameter : all())
            parameter->removeListener(this);
    }

    int writes = 0;
    std::vector<int> emptySides; // the writes (counted from 1) after which a side had none

private:
    std::vector<juce::AudioParameterBool*> all() const
    {
        std::vector<juce::AudioParameterBool*> v(left.begin(), left.end());
        v.insert(v.end(), right.begin(), right.end());
        return v;
    }
    static bool anyOn(const std::array<juce::AudioParameterBool*, 4>& side)
    {
        return std::any_of(side.begin(), side.end(), [](auto* p) { return p->get(); });
    }
    void parameterValueChanged(int, float) override
    {
        ++writes;
        if (!anyOn(left) || !anyOn(right))
            emptySides.push_back(writes);
    }
    void parameterGestureChanged(int, bool) override {}

    std::array<juce::AudioParameterBool*, 4> left, right;
};
} // namespace

// A block played between two writes must always find a note length on each side: the link rule and a
// restore switch the new length on before the old one off.
TEST_F(EditorTest, NoWriteLeavesASideWithoutANoteLength)
{
    auto& p = *processor;
    set(p.dbDelayL3, false);
    set(p.dbDelayL1, true);
    set(p.dbDelayR4, false);
    set(p.dbDelayR3, true);
    tick();
    juce::MemoryBlock shortLengths; // L1, R3
    p.getStateInformation(shortLengths);

    NoteLengthWatch watch(p);
    click(*editor->delayL4Button);   // L4 on, L1 off
    click(*editor->delayLinkButton); // R4 on, R3 off
    tick();
    click(*editor->delayR2Button); // with the link: R2, L2
    tick();
    juce::MemoryBlock linkedState; // L2, R2, link
    p.getStateInformation(linkedState);
    p.setStateInformation(shortLengths.getData(), static_cast<int>(shortLengths.getSize()));
    EXPECT_TRUE(p.dbDelayL1->get() && p.dbDelayR3->get() && !p.dbDelayL2->get() && !p.dbDelayR2->get());
    p.setStateInformation(linkedState.getData(), static_cast<int>(linkedState.getSize()));
    EXPECT_TRUE(p.dbDelayL2->get() && p.dbDelayR2->get() && !p.dbDelayL1->get() && !p.dbDelayR3->get());

    EXPECT_GE(watch.writes, 14);
    EXPECT_EQ(watch.emptySides, std::vector<int> {});
}
