// What a DAW sees of Korvo's own writes to its parameters, through JUCE's VST3 hosting: the gestures of
// real mouse clicks on the open window, and nothing written from the audio thread.
#include "plugin/ParameterTable.h"
#include "tests/host/HostFixture.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/RealClicks.h"
#include "tests/support/RuleSwitches.h"

#include <gtest/gtest.h>

// After GoogleTest and JUCE: Xlib's macros (None, Bool, Status) break their headers.
#include "tests/support/RealMouse.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using korvo::test::pumpMessages;
using korvo::test::RealMouse;

// Everything the host hears about its parameters: gestures and value changes, with the thread they come on.
class HostSide : public juce::AudioProcessorListener
{
public:
    explicit HostSide(juce::AudioProcessor& p) : plugin(p) { plugin.addListener(this); }
    ~HostSide() override { plugin.removeListener(this); }

    std::vector<int> begins() const { return copy(beginList); }
    std::vector<int> ends() const { return copy(endList); }
    void clear()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        beginList.clear();
        endList.clear();
    }

    std::atomic<std::thread::id> audioThread {};
    std::atomic<int> changesOnTheAudioThread { 0 };

private:
    std::vector<int> copy(const std::vector<int>& v) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return v;
    }
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        if (std::this_thread::get_id() == audioThread.load())
            ++changesOnTheAudioThread;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        beginList.push_back(index);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        endList.push_back(index);
    }

    juce::AudioProcessor& plugin;
    mutable std::mutex mutex;
    std::vector<int> beginList, endList;
};

// The pointer onto a place and the button pressed and released there, with the message loop running in
// between as a user's pace leaves it.
void click(RealMouse& mouse, juce::Point<int> onScreen)
{
    mouse.moveTo(onScreen.x, onScreen.y);
    pumpMessages(40);
    mouse.press(true);
    pumpMessages(40);
    mouse.press(false);
}

// Pumps the message loop until the host has heard the end of `gestures` gestures, or ten seconds pass,
// then a little longer for any it should not hear. The window lives in the plug-in's own module, out of
// the test's reach, so the gestures are the only sign that a click was handled, and a slow machine (or a
// sanitizer) may take far longer than usual to hand the click over.
void waitForGestures(const HostSide& host, size_t gestures)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (host.ends().size() < gestures && juce::Time::getMillisecondCounter() < deadline)
        pumpMessages(10);
    pumpMessages(300);
}

using namespace korvo::test::rule;

struct ClickCase
{
    const char* what;
    std::vector<int> on; // the rule switches on before the click
    int clicked;         // the host index of the clicked toggle
    std::vector<int> touched;
};

const ClickCase kClickCases[] = {
    { "engaging the 1/8 stop", { l3, r4 }, stop8, { stop8 } },
    { "a click on 1/8 while 1/4 runs", { stop4, l3, r4 }, stop8, { stop4 } },
    { "the selected note length", { l3, r4 }, l3, {} },
    { "a note length with the link", { linked, l3, r3 }, l1, { l1, l3, r1, r3 } },
    { "the link onto another length", { l2, r4 }, linked, { linked, r2, r4 } },
    { "half against double", { doubled, l3, r4 }, half, { half, doubled } },
};
} // namespace

TEST(HostEdits, ARealClickOpensGesturesOnlyOnTheParametersItChanges)
{
    RealMouse mouse;
    if (!mouse.available())
        GTEST_SKIP() << "no X display with the test extension";
    auto plugin = korvo::test::loadKorvo(48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(40, 30);
    editor->addToDesktop(0);
    editor->setVisible(true);
    pumpMessages(500);

    HostSide host(*plugin);
    for (const auto& c : kClickCases)
    {
        SCOPED_TRACE(c.what);
        mouse.moveAway();
        switchOnly(*plugin, c.on);
        pumpMessages(200); // the window shows them after its next refresh
        host.clear();

        const auto place = korvo::kParameters[static_cast<size_t>(c.clicked)].control.place;
        const auto centre =
            editor->getScreenPosition() + juce::Point<int>(place.x + place.width / 2, place.y + place.height / 2);
        click(mouse, centre);
        waitForGestures(host, c.touched.size());
        EXPECT_EQ(host.begins(), c.touched);
        EXPECT_EQ(host.ends(), c.touched);
    }
    editor->setVisible(false);
    editor.reset();
}

namespace
{
constexpr auto kAnswerMilliseconds = static_cast<juce::uint32>(korvo::test::clickAnswerMilliseconds);

// How a host hears of a click's write: a VST3 host sees the gesture around it, an LV2 host the value (the
// plug-in's parameters are LV2 patch properties, which carry no gestures).
enum class Answer
{
    gestureAndValue,
    value
};

// The host's parameter for one of Korvo's, found by its name: an LV2 host lists them in an order of its own.
juce::AudioProcessorParameter* hostParameter(juce::AudioPluginInstance& plugin, int index)
{
    const juce::String name(korvo::kParameters[static_cast<size_t>(index)].name.data(),
                            korvo::kParameters[static_cast<size_t>(index)].name.size());
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName(100) == name)
            return parameter;
    return nullptr;
}

// A click must take effect at once, not when the next X event arrives. X events that Xlib reads into its
// own queue during a round trip (a paint, a sync, a pointer query) leave nothing on the connection, and a
// run loop that waits on the connection would leave them there until the user moves the mouse. So the
// clicks come at random moments against the window's 50 ms refresh, many while it repaints, and after each
// release no further event is sent while the test waits for the answer.
void expectEveryRealClickAnsweredAtOnce(juce::AudioPluginInstance& plugin, Answer answer)
{
    RealMouse mouse;
    if (!mouse.available())
        GTEST_SKIP() << "no X display with the test extension";
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(40, 30);
    editor->addToDesktop(0);
    editor->setVisible(true);
    pumpMessages(1000);

    // The host plays while the user clicks: an LV2 plug-in hands the window's writes to the host through its
    // audio processing.
    plugin.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> block(2, 256);
    juce::MidiBuffer midi;
    const auto runHost = [&](int milliseconds)
    {
        block.clear();
        plugin.processBlock(block, midi);
        pumpMessages(milliseconds);
    };

    HostSide host(plugin);
    juce::Random random(37);
    int late = 0;
    constexpr int kClicks = 300;
    for (int n = 0; n < kClicks && late < 5; ++n)
    {
        const int index = korvo::test::plainToggles[static_cast<size_t>(
            random.nextInt(static_cast<int>(korvo::test::plainToggles.size())))];
        auto* parameter = hostParameter(plugin, index);
        ASSERT_NE(parameter, nullptr);
        const bool wasOn = parameter->getValue() >= 0.5f;
        const auto place = korvo::kParameters[static_cast<size_t>(index)].control.place;
        const auto centre =
            editor->getScreenPosition() + juce::Point<int>(place.x + place.width / 2, place.y + place.height / 2);
        mouse.moveTo(centre.x, centre.y);
        runHost(random.nextInt(60)); // anywhere in the refresh's cycle
        host.clear();
        mouse.press(true);
        runHost(random.nextInt(30));
        mouse.press(false);

        const auto released = juce::Time::getMillisecondCounter();
        const auto answered = [&]
        {
            const auto ends = host.ends();
            const bool gestureSeen = std::find(ends.begin(), ends.end(), index) != ends.end();
            return (answer == Answer::value || gestureSeen) && (parameter->getValue() >= 0.5f) != wasOn;
        };
        while (!answered() && juce::Time::getMillisecondCounter() - released < kAnswerMilliseconds)
            runHost(1);
        if (!answered())
        {
            ++late;
            // Slow, or waiting for the next X event? Wait on without one, then send one.
            while (!answered() && juce::Time::getMillisecondCounter() - released < 2000)
                runHost(1);
            const auto waited = juce::Time::getMillisecondCounter() - released;
            const bool answeredWithoutEvent = answered();
            mouse.moveAway();
            runHost(300);
            ADD_FAILURE() << "click " << n << " on parameter " << index << " unanswered after " << kAnswerMilliseconds
                          << " ms: "
                          << (answeredWithoutEvent ? "answered after " + std::to_string(waited) + " ms"
                                                   : std::string(answered() ? "answered only once the pointer moved on"
                                                                            : "never answered"));
        }
    }
    std::printf("[ clicks   ] %d real clicks, %d answered late\n", kClicks, late);
    editor->setVisible(false);
    editor.reset();
}
} // namespace

TEST(HostEdits, EveryRealClickIsAnsweredAtOnceWithoutAnotherXEvent)
{
    auto plugin = korvo::test::loadKorvo(48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    expectEveryRealClickAnsweredAtOnce(*plugin, Answer::gestureAndValue);
}

TEST(HostEdits, EveryRealClickOnTheLv2WindowIsAnsweredAtOnceWithoutAnotherXEvent)
{
    juce::LV2PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, KORVO_LV2_BUNDLE);
    ASSERT_EQ(types.size(), 1) << "expected one plug-in in " << KORVO_LV2_BUNDLE;
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*types[0], 48000.0, 256, error);
    ASSERT_NE(plugin, nullptr) << error;
    expectEveryRealClickAnsweredAtOnce(*plugin, Answer::value);
}

// With "Delay 1/2" and "Delay x2" both on, the sound is that of x2 alone from the first block, no
// parameter change comes out of process, and 1/2 reads off on the host side once the plug-in's message
// thread has run.
TEST(HostEdits, DoubleWinsOverHalfWithoutAWriteFromTheAudioThread)
{
    auto both = korvo::test::loadKorvo(48000.0, 256);
    auto doubleOnly = korvo::test::loadKorvo(48000.0, 256);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(doubleOnly, nullptr);
    for (auto* plugin : { both.get(), doubleOnly.get() })
    {
        plugin->getParameters()[12]->setValueNotifyingHost(0.6f); // delay level
        plugin->getParameters()[doubled]->setValueNotifyingHost(1.0f);
        plugin->prepareToPlay(48000.0, 256);
    }
    both->getParameters()[half]->setValueNotifyingHost(1.0f);

    HostSide host(*both);
    host.audioThread = std::this_thread::get_id();
    juce::MidiBuffer midi;
    for (int block = 0; block < 400; ++block)
    {
        juce::AudioBuffer<float> a(2, 256), b(2, 256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                const float x = (block * 256 + i) % 9000 < 200 ? 0.7f : 0.0f; // bursts, to hear the echoes
                a.setSample(ch, i, x);
                b.setSample(ch, i, x);
            }
        both->processBlock(a, midi);
        doubleOnly->processBlock(b, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(a.getSample(ch, i), b.getSample(ch, i)) << "block " << block << " sample " << i;
    }
    EXPECT_EQ(host.changesOnTheAudioThread.load(), 0);

    // Generous: a sanitizer slows the message thread down.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (both->getParameters()[half]->getValue() >= 0.5f && juce::Time::getMillisecondCounter() < deadline)
        pumpMessages(20);
    EXPECT_LT(both->getParameters()[half]->getValue(), 0.5f);
    EXPECT_GE(both->getParameters()[doubled]->getValue(), 0.5f);
}
