/*
 * Tests how the editor is built. It checks control placement against the layout and parameter
 * tables, the toggle placeholders shown before the first timer tick, and the roller's starting
 * speed. It also checks the scope strip while the effect is off, the handling of an unexpected
 * switch, and repeated open and close. Controls are found by component name, which must equal the
 * parameter name in kParameters. Two plain tests cover the preferred-language helpers: one picks a
 * typeface and one reads the locale environment through an injected lookup.
 */
#include "tests/editor/EditorFixture.h"

#include "artwork/LayoutRectangle.h"
#include "plugin/ParameterTable.h"

#include <map>

using korvo::test::EditorTest;
using korvo::test::pumpMessages;

namespace
{
// Searches direct children only and returns the first name match, or null, which makes the
// caller's ASSERT fail with that name.
juce::Component* childNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}
} // namespace

// The artwork is drawn around the window's geometry, so every control must sit exactly at its place.
TEST_F(EditorTest, WindowAndControlsSitWhereTheArtworkExpectsThem)
{
    namespace layout = korvo::layout;
    // rect turns a layout rectangle into component bounds; the window and every control must match
    // exactly.
    EXPECT_EQ(editor->getBounds(), rect(layout::window));
    for (const auto& row : korvo::kParameters)
    {
        // row.name is a view with no terminator, so the string is built from its data and size.
        const juce::String name(row.name.data(), row.name.size());
        auto* child = childNamed(*editor, name);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->getBounds(), rect(row.control.place)) << name;
        // Switch rows must be toggle buttons. Every other row must be a vertical slider with 0.001
        // steps whose double-click value is the parameter's default.
        if (korvo::isSwitch(row))
            EXPECT_NE(dynamic_cast<juce::ToggleButton*>(child), nullptr) << name;
        else if (auto* slider = dynamic_cast<juce::Slider*>(child))
        {
            EXPECT_EQ(slider->getSliderStyle(), juce::Slider::LinearVertical);
            EXPECT_EQ(slider->getInterval(), 0.001);
            EXPECT_EQ(slider->getDoubleClickReturnValue(), static_cast<double>(row.defaultValue)) << name;
        }
        else
            ADD_FAILURE() << name << " is no slider";
    }
    EXPECT_EQ(editor->logoButton.getBounds(), rect(layout::logo));
    EXPECT_EQ(editor->notificationButton.getBounds(), rect(layout::notificationBadge));
    EXPECT_FALSE(editor->notificationButton.isVisible());
    // The badge stacks on top of everything, the logo right under it.
    const int children = editor->getNumChildComponents();
    EXPECT_EQ(editor->getChildComponent(children - 1), &editor->notificationButton);
    EXPECT_EQ(editor->getChildComponent(children - 2), &editor->logoButton);
}

TEST_F(EditorTest, TogglesShowTheirPlaceholdersUntilTheFirstTick)
{
    // The parameters say otherwise (half, double, link, REV and most note lengths are off).
    for (const auto& row : korvo::kParameters)
        if (korvo::isSwitch(row))
        {
            const juce::String name(row.name.data(), row.name.size());
            // Before any tick, each toggle shows startsOn from the table rather than its
            // parameter's value.
            EXPECT_EQ(dynamic_cast<juce::Button*>(childNamed(*editor, name))->getToggleState(), row.control.startsOn)
                << name;
        }

    // One tick copies the parameters into the toggles.
    tick();
    EXPECT_FALSE(editor->delayHalfButton->getToggleState());
    EXPECT_TRUE(editor->delayL3Button->getToggleState());
    EXPECT_FALSE(editor->delayL1Button->getToggleState());
}

TEST_F(EditorTest, RollerStartsAtFullSpeedOnlyWhenTheEffectIsOn)
{
    // With the effect enabled the interval starts negative. The interval is set when the editor is
    // built, so the editor is reopened after dbEnable is cleared; the new interval is positive.
    EXPECT_EQ(editor->frameInterval, -5.0f);
    closeEditor();
    set(processor->dbEnable, false);
    openEditor();
    EXPECT_EQ(editor->frameInterval, 5.0f);
}

TEST(PreferredLanguages, TypefaceFollowsTheFirstPreferredLanguage)
{
    struct Case
    {
        juce::StringArray languages;
        juce::String typeface;
    };
    // An empty typeface means none is chosen. Only the first language counts, so German before
    // Japanese gives none. Any zh form gives one face and any ja form another, and an empty list
    // gives none.
    const Case cases[] = {
        { { "de_DE", "ja_JP" }, "" },        { { "zh_TW" }, "PingFang SC" },
        { { "zh_Hant_HK" }, "PingFang SC" }, { { "ja_JP", "en_US" }, "Arial Unicode MS" },
        { { "ja" }, "Arial Unicode MS" },    { {}, "" },
    };
    for (const auto& c : cases)
    {
        // The lambda holds the case by reference. The source is reset after the loop so that later
        // tests do not use it.
        korvo::setPreferredLanguagesForTesting([&] { return c.languages; });
        EXPECT_EQ(korvo::typefaceForPreferredLanguage(), c.typeface) << c.languages.joinIntoString(",");
    }
    korvo::setPreferredLanguagesForTesting(nullptr);
}

TEST(PreferredLanguages, ComeFromTheLocaleEnvironmentInPriorityOrder)
{
    struct Case
    {
        std::map<std::string, std::string> environment;
        juce::StringArray languages;
    };
    // LANGUAGE puts its colon-separated list before LANG. When LC_ALL or LC_MESSAGES is set, it
    // alone decides over LANG. Encoding and @ suffixes are removed from each name.
    const Case cases[] = {
        { { { "LANG", "de_DE.UTF-8" } }, { "de_DE" } },
        { { { "LANGUAGE", "ja_JP:en" }, { "LANG", "de_DE.UTF-8" } }, { "ja_JP", "en", "de_DE" } },
        { { { "LC_ALL", "zh_TW.UTF-8" }, { "LANG", "de_DE.UTF-8" } }, { "zh_TW" } },
        { { { "LC_MESSAGES", "fr_FR@euro" }, { "LANG", "de_DE" } }, { "fr_FR" } },
        { { { "LANGUAGE", "ja" }, { "LANG", "C" } }, {} }, // the C locale ignores LANGUAGE, as gettext does
        { {}, {} },
    };
    for (const auto& c : cases)
    {
        // The injected lookup reads the case's map and returns an empty string for names it lacks.
        const auto languages = korvo::preferredLanguagesFrom(
            [&](const char* name)
            {
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? juce::String() : juce::String(found->second);
            });
        EXPECT_EQ(languages, c.languages) << c.languages.joinIntoString(",");
    }
}

TEST_F(EditorTest, ScopeStripShowsTheBackgroundWhileTheEffectIsOff)
{
    // The scope image is filled with a colour the editor never draws, so a snapshot shows whether
    // the strip paints the image. The probe reads the middle of the strip's area.
    editor->scopeImage.clear(editor->scopeImage.getBounds(), juce::Colours::magenta);
    const auto probe = [&] { return editor->createComponentSnapshot({ 60, 430, 506, 60 }, false).getPixelAt(253, 30); };
    EXPECT_EQ(probe(), juce::Colours::magenta);
    set(processor->dbEnable, false);
    // With dbEnable off, painting shows the background instead of the image, with no tick in
    // between.
    EXPECT_NE(probe(), juce::Colours::magenta);
}

TEST_F(EditorTest, AnUnknownSwitchWarnsAndCreatesNothing)
{
    closeEditor();
    // The editor is rebuilt after a switch with no table row is added; the processor takes
    // ownership of the pointer.
    auto* extra = new juce::AudioParameterBool(juce::ParameterID { "dbSurprise", 0 }, "Surprise", false);
    processor->addParameter(extra);
    openEditor();
    EXPECT_EQ(childNamed(*editor, "Surprise"), nullptr);

    // The warning arrives as an alert window named ParamError. The first pump lets it appear, the
    // loop closes it, and the second pump lets it go away.
    pumpMessages();
    bool warned = false;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<juce::AlertWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
            if (window->getName() == "ParamError")
            {
                warned = true;
                window->exitModalState(0);
            }
    EXPECT_TRUE(warned);
    pumpMessages();
}

TEST_F(EditorTest, OpeningAndClosingAgainAndAgainBuildsTheSameWindow)
{
    // Each of five rounds of close, open, show and three ticks must leave 27 children, so nothing
    // is added twice across rounds.
    for (int round = 0; round < 5; ++round)
    {
        closeEditor();
        openEditor();
        showOnScreen();
        tick(3);
        EXPECT_EQ(editor->getNumChildComponents(), 27);
    }
}
