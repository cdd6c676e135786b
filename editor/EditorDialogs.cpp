/*
 * Opens the about box, or, while the processor reports an update, the update notice first. The
 * notice's "no" path leads on to the about box. Each window is a `juce::AlertWindow` held in a
 * `unique_ptr` member and entered modally without auto-deletion. Each callback first checks both
 * the editor and its window before touching either. Texts are chosen afresh each time by the
 * user's first preferred language.
 */
#include "editor/PluginEditor.h"

#include "editor/DialogTexts.h"
#include "editor/PreferredLanguages.h"
#include "plugin/UpdateCheck.h"

// The update notice (while the update server reports a newer version) and the about box. Both are
// asynchronous modal windows owned by the editor; their callbacks hold a safe pointer, so a window that
// outlives its editor's destruction never calls into a deleted editor.

void KorvoAudioProcessorEditor::showAboutDialog()
{
    // The language is read each time a dialog opens, so a change in system preferences applies to
    // the next dialog.
    const auto texts = korvo::dialogTexts(korvo::firstPreferredLanguageIs("ja"));
    // The flag is an atomic set on the processor side; it is read here on the message thread.
    if (!audioProcessor.updateAvailable.load())
    {
        showAboutBox(texts.aboutTitle, texts.aboutMessage);
        return;
    }

    // Assigning a new window destroys any previous update window that is still held.
    updateWindow = std::make_unique<juce::AlertWindow>(texts.updateTitle, texts.updateMessage,
                                                       juce::MessageBoxIconType::WarningIcon, nullptr);
    // The button IDs are the results the modal callback receives: 1 opens the web page, and any
    // other result shows the about box.
    updateWindow->addButton(texts.updateYes, 1);
    updateWindow->addButton(texts.updateNo, 2);

    // The `SafePointer` turns null once the editor is deleted, so a late callback returns without
    // touching it.
    juce::Component::SafePointer<KorvoAudioProcessorEditor> editor(this);
    // The last argument leaves deletion to the `unique_ptr` member; the window is hidden, not
    // deleted, when dismissed.
    updateWindow->enterModalState(true,
                                  juce::ModalCallbackFunction::create(
                                      [editor, texts](int result)
                                      {
                                          // The window member can also be null because the
                                          // destructor resets it.
                                          if (editor == nullptr || editor->updateWindow == nullptr)
                                              return;
                                          editor->updateWindow->exitModalState(result);
                                          editor->updateWindow->setVisible(false);
                                          // `texts` was captured by value, so the about box shown
                                          // from here uses the same language as the notice.
                                          if (result == 1)
                                              editor->openWebPage(korvo::vendorWebSite());
                                          else
                                              editor->showAboutBox(texts.aboutTitle, texts.aboutMessage);
                                      }),
                                  false);
    updateWindow->grabKeyboardFocus();
}

void KorvoAudioProcessorEditor::showAboutBox(const juce::String& title, const juce::String& message)
{
    // Only the OK label is taken from these texts; the title and message come from the caller.
    const auto texts = korvo::dialogTexts(korvo::firstPreferredLanguageIs("ja"));
    // Assigning a new window destroys any about box that is still held.
    aboutWindow = std::make_unique<juce::AlertWindow>(title, juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    aboutWindow->addButton(texts.aboutButton, 1);
    aboutWindow->setMessage(message);

    juce::Component::SafePointer<KorvoAudioProcessorEditor> editor(this);
    aboutWindow->enterModalState(true,
                                 juce::ModalCallbackFunction::create(
                                     [editor](int result)
                                     {
                                         // Same guard as the update notice: a deleted editor or an
                                         // already reset window ends the callback.
                                         if (editor == nullptr || editor->aboutWindow == nullptr)
                                             return;
                                         editor->aboutWindow->exitModalState(result);
                                         editor->aboutWindow->setVisible(false);
                                     }),
                                 false);
    aboutWindow->grabKeyboardFocus();
}
