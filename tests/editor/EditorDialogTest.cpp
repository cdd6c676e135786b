/*
 * Tests the about box and the update notice that the editor opens from its logo and badge buttons,
 * and the texts they show for each language. Each fixture test shows the window on screen, sets
 * the processor's update flag or the preferred languages, then clicks through buttonClicked. It
 * then closes the modal window with exitModalState and pumps messages so that the window's result
 * callback runs. The editor's dialog pointers are inspected between these steps, so the order
 * matters: click, check, exit, pump. dialogTexts is also tested alone for both languages.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/DialogTexts.h"

using korvo::test::EditorTest;
using korvo::test::pumpMessages;

namespace
{
// Collects the window's button labels in index order, so a test can compare the whole row at once,
// for example the two labels of the update notice.
juce::StringArray buttonTexts(juce::AlertWindow& window)
{
    juce::StringArray texts;
    for (int i = 0; i < window.getNumButtons(); ++i)
        texts.add(window.getButton(i)->getButtonText());
    return texts;
}

// Literals with non-ASCII text are decoded as UTF-8 so that they compare equal to the strings the
// dialogs build.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}
} // namespace

TEST(DialogTexts, AboutMessageStartsWithTheVersionAndCreditsTheVendor)
{
    for (const bool japanese : { false, true })
    {
        const auto texts = korvo::dialogTexts(japanese);
        EXPECT_TRUE(texts.aboutMessage.startsWith("Version:1.1.8\n\n")) << texts.aboutMessage;
        const auto lines = juce::StringArray::fromLines(texts.aboutMessage);
        // fromLines splits at each newline, so eight lines are expected. They are the version, a
        // blank line, four credit lines with " : " between role and name, another blank line, and
        // the vendor line. A trailing newline would add a ninth line, which the check after the
        // loop also excludes.
        ASSERT_EQ(lines.size(), 8);
        for (int i = 2; i < 6; ++i)
            EXPECT_TRUE(lines[i].contains(" : ")) << lines[i];
        EXPECT_EQ(lines[6], "");
        EXPECT_TRUE(lines[7].contains("TARVIK-AUDIO"));
        EXPECT_FALSE(texts.aboutMessage.endsWith("\n"));
        // The OK label is padded with two spaces on each side in both languages.
        EXPECT_EQ(texts.aboutButton, "  OK  ");
    }
    EXPECT_TRUE(korvo::dialogTexts(false).aboutMessage.contains("Sound design : "));
    EXPECT_TRUE(korvo::dialogTexts(true).aboutMessage.contains(utf8("サウンドデザイン : ")));
}

TEST_F(EditorTest, LogoOpensTheAboutBoxWhenNoUpdateIsKnown)
{
    // The dialogs are checked for visibility and modality, which needs the editor on the desktop.
    showOnScreen();
    editor->buttonClicked(&editor->logoButton);
    ASSERT_NE(editor->aboutWindow, nullptr);
    // After the fixture's failing update check, updateAvailable is false, so the logo opens the
    // about box and no update notice.
    EXPECT_EQ(editor->updateWindow, nullptr);
    EXPECT_EQ(editor->aboutWindow->getName(), "About Korvo");
    EXPECT_EQ(buttonTexts(*editor->aboutWindow), juce::StringArray { "  OK  " });
    EXPECT_TRUE(editor->aboutWindow->isCurrentlyModal());

    // Dismissed and opened again: one about box, the new one.
    auto* first = editor->aboutWindow.get();
    // exitModalState closes the box, and the pump lets the queued close and hide run before the
    // next click.
    first->exitModalState(1);
    pumpMessages(100);
    EXPECT_FALSE(first->isVisible());
    editor->buttonClicked(&editor->logoButton);
    ASSERT_NE(editor->aboutWindow, nullptr);
    EXPECT_TRUE(editor->aboutWindow->isVisible());
    // Counting top-level windows by name shows that the first box no longer exists, rather than
    // sitting hidden behind the new one.
    int aboutBoxes = 0;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        aboutBoxes += juce::TopLevelWindow::getTopLevelWindow(i)->getName() == "About Korvo" ? 1 : 0;
    EXPECT_EQ(aboutBoxes, 1);
    editor->aboutWindow->exitModalState(1);
    pumpMessages(100);
}

TEST_F(EditorTest, UpdateNoticeOffersTheWebSiteOrFallsBackToTheAboutBox)
{
    showOnScreen();
    // This is stored after the fixture joined the update thread, so the finished check cannot
    // clear it again.
    processor->updateAvailable.store(true);
    std::vector<juce::URL> opened;
    // Replacing openWebPage keeps a browser from opening; the lambda records each URL that would
    // have been opened.
    editor->openWebPage = [&](const juce::URL& url) { opened.push_back(url); };

    // Both the logo and the badge lead to the same notice.
    for (auto* button :
         { static_cast<juce::Button*>(&editor->logoButton), static_cast<juce::Button*>(&editor->notificationButton) })
    {
        editor->buttonClicked(button);
        ASSERT_NE(editor->updateWindow, nullptr);
        EXPECT_EQ(editor->updateWindow->getName(), "New Korvo is released");
        EXPECT_EQ(buttonTexts(*editor->updateWindow),
                  (juce::StringArray { "Yes, open the webpage", "No, check later" }));
        EXPECT_EQ(editor->updateWindow->getAlertType(), juce::MessageBoxIconType::WarningIcon);

        // Result 2 is the second button. Declining is expected to open the about box from the
        // modal callback, which runs during the pump.
        editor->updateWindow->exitModalState(2); // "No, check later"
        pumpMessages(100);
        ASSERT_NE(editor->aboutWindow, nullptr) << "declining shows the about box";
        EXPECT_TRUE(editor->aboutWindow->isVisible());
        editor->aboutWindow->exitModalState(1);
        pumpMessages(100);
    }
    EXPECT_TRUE(opened.empty());

    // Clearing the about pointer lets the final check tell whether accepting opened a new about
    // box.
    editor->aboutWindow.reset();
    editor->buttonClicked(&editor->logoButton);
    // Result 1 accepts. The test expects exactly one recorded URL, an https address ending in a
    // slash, and no about box.
    editor->updateWindow->exitModalState(1); // "Yes, open the webpage"
    pumpMessages(100);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toString(false).startsWith("https://"));
    EXPECT_TRUE(opened[0].toString(false).endsWith("/"));
    EXPECT_EQ(editor->aboutWindow, nullptr) << "nothing else is shown";
    EXPECT_TRUE(processor->updateAvailable.load()) << "the badge stays";
}

TEST_F(EditorTest, DialogsSpeakJapaneseOnlyToJapaneseUsers)
{
    showOnScreen();
    processor->updateAvailable.store(true);
    struct Case
    {
        const char* language;
        juce::String yes, no, title;
    };
    const Case cases[] = {
        { "ja_JP", utf8("はい"), utf8("いいえ"), utf8("新しいバージョンのKorvoがリリースされています") },
        { "zh_TW", "Yes, open the webpage", "No, check later", "New Korvo is released" },
        { "de_DE", "Yes, open the webpage", "No, check later", "New Korvo is released" },
    };
    for (const auto& c : cases)
    {
        // The language source is replaced before each click, so each dialog is built for that
        // case. Only a language starting with "ja" selects the Japanese texts; the zh_TW and de_DE
        // rows get English.
        setLanguages({ c.language });
        editor->buttonClicked(&editor->logoButton);
        ASSERT_NE(editor->updateWindow, nullptr);
        EXPECT_EQ(editor->updateWindow->getName(), c.title) << c.language;
        EXPECT_EQ(buttonTexts(*editor->updateWindow), (juce::StringArray { c.yes, c.no })) << c.language;
        editor->updateWindow->exitModalState(2);
        pumpMessages(100);
        ASSERT_NE(editor->aboutWindow, nullptr);
        // The about box that follows a decline uses the same language choice.
        const bool japanese = juce::String(c.language).startsWith("ja");
        EXPECT_EQ(editor->aboutWindow->getName(), japanese ? utf8("Korvoについて") : juce::String("About Korvo"));
        editor->aboutWindow->exitModalState(1);
        pumpMessages(100);
    }
}

TEST_F(EditorTest, ClosingTheWindowWithADialogOpenIsSafe)
{
    showOnScreen();
    processor->updateAvailable.store(true);
    editor->buttonClicked(&editor->logoButton);
    ASSERT_NE(editor->updateWindow, nullptr);
    // closeEditor calls editorBeingDeleted and destroys the editor while the update notice is
    // still modal. The test checks nothing more than reaching SUCCEED after the pending messages
    // are delivered.
    closeEditor();
    pumpMessages(100);
    SUCCEED();
}
