#pragma once

#include "editor/PluginEditor.h"
#include "editor/PreferredLanguages.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

namespace korvo::test
{
// Counts the host-facing change gestures and value changes of a processor's parameters.
class GestureCounter : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override { changes.push_back(index); }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        begins.push_back(index);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ends.push_back(index); }

    void clear()
    {
        changes.clear();
        begins.clear();
        ends.clear();
    }

    std::vector<int> changes, begins, ends;
};

// A processor (whose update check reaches nothing) with its window, in the language the test chooses,
// and a home folder of the test's own, where the window keeps the user's zoom.
class EditorTest : public testing::Test
{
protected:
    EditorTest() { home.createDirectory(); }
    ~EditorTest() override { home.deleteRecursively(); }

    void SetUp() override
    {
        setLanguages({ "en_GB" });
        processor = std::make_unique<KorvoAudioProcessor>(juce::URL("http://127.0.0.1:9/korvo_update.php"));
        // Let the (failing) update check finish, so that it cannot overwrite a flag a test sets.
        processor->updateThread.join();
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
        korvo::setPreferredLanguagesForTesting(nullptr);
    }

    static void setLanguages(juce::StringArray languages)
    {
        korvo::setPreferredLanguagesForTesting([languages] { return languages; });
    }

    void openEditor() { editor = std::make_unique<KorvoAudioProcessorEditor>(*processor); }

    void closeEditor()
    {
        if (editor == nullptr)
            return;
        processor->editorBeingDeleted(editor.get());
        editor.reset();
    }

    // Puts the window on the (virtual) screen, so that the timer's drawing steps run.
    void showOnScreen()
    {
        editor->addToDesktop(0);
        editor->setVisible(true);
        ASSERT_TRUE(editor->isShowing());
    }

    // What the framework does when a toggle is clicked: invert its state, then tell the listeners.
    static void click(juce::Button& button)
    {
        button.setToggleState(!button.getToggleState(), juce::sendNotificationSync);
    }

    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback();
    }

    void set(juce::AudioProcessorParameter* parameter, bool on) { parameter->setValueNotifyingHost(on ? 1.0f : 0.0f); }

    const juce::File home = juce::File::createTempFile("home");
    const ScopedVariable homeFolder { "HOME", home.getFullPathName().toRawUTF8() };
    std::unique_ptr<KorvoAudioProcessor> processor;
    std::unique_ptr<KorvoAudioProcessorEditor> editor;
};
} // namespace korvo::test
