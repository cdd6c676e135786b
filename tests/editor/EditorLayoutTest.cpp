#include "tests/editor/EditorFixture.h"

#include <map>

using korvo::test::EditorTest;

namespace
{
struct Placement
{
    const char* name; // the control's parameter name
    juce::Rectangle<int> bounds;
    bool initialState;
};

const Placement kToggles[] = {
    { "Enable", { 22, 18, 44, 44 }, true },
    { "1/8stop", { 84, 0, 140, 83 }, false },
    { "1/4stop", { 224, 0, 142, 83 }, false },
    { "1/2stop", { 366, 0, 123, 83 }, false },
    { "Distortion Enable", { 29, 112, 60, 48 }, true },
    { "Distortion Mode", { 58, 425, 510, 69 }, false },
    { "Filter Enable", { 340, 112, 60, 48 }, true },
    { "HPF DelayLink", { 548, 156, 40, 39 }, true },
    { "LPF DelayLink", { 548, 296, 40, 39 }, true },
    { "Delay Enable", { 650, 112, 60, 48 }, true },
    { "Delay 1/2", { 636, 415, 48, 40 }, true },
    { "Delay x2", { 636, 457, 48, 40 }, true },
    { "Delay Link", { 692, 435, 48, 40 }, true },
    { "Delay REV", { 654, 336, 50, 45 }, true },
    { "1/16 (L)", { 742, 415, 48, 40 }, true },
    { "1/8 (L)", { 792, 415, 48, 40 }, true },
    { "Dotted 1/8 (L)", { 842, 415, 48, 40 }, true },
    { "1/4 (L)", { 892, 415, 48, 40 }, true },
    { "1/16 (R)", { 742, 457, 48, 40 }, true },
    { "1/8 (R)", { 792, 457, 48, 40 }, true },
    { "Dotted 1/8 (R)", { 842, 457, 48, 40 }, true },
    { "1/4 (R)", { 892, 457, 48, 40 }, true },
};

juce::Component* childNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}
} // namespace

TEST_F(EditorTest, WindowAndControlsSitWhereTheArtworkExpectsThem)
{
    EXPECT_EQ(editor->getWidth(), 960);
    EXPECT_EQ(editor->getHeight(), 512);
    for (const auto& t : kToggles)
    {
        auto* child = childNamed(*editor, t.name);
        ASSERT_NE(child, nullptr) << t.name;
        EXPECT_EQ(child->getBounds(), t.bounds) << t.name;
        EXPECT_NE(dynamic_cast<juce::ToggleButton*>(child), nullptr) << t.name;
    }
    const std::pair<const char*, int> sliders[] = { { "Distortion Level", 111 },
                                                    { "Filter Level", 421 },
                                                    { "Delay Level", 774 } };
    for (const auto& [name, x] : sliders)
    {
        auto* slider = dynamic_cast<juce::Slider*>(childNamed(*editor, name));
        ASSERT_NE(slider, nullptr) << name;
        EXPECT_EQ(slider->getBounds(), juce::Rectangle<int>(x, 105, 78, 290)) << name;
        EXPECT_EQ(slider->getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ(slider->getInterval(), 0.001);
    }
    EXPECT_EQ(editor->logoButton.getBounds(), juce::Rectangle<int>(730, 2, 206, 83));
    EXPECT_EQ(editor->notificationButton.getBounds(), juce::Rectangle<int>(930, 6, 24, 24));
    EXPECT_FALSE(editor->notificationButton.isVisible());
    // The badge stacks on top of everything, the logo right under it.
    const int children = editor->getNumChildComponents();
    EXPECT_EQ(editor->getChildComponent(children - 1), &editor->notificationButton);
    EXPECT_EQ(editor->getChildComponent(children - 2), &editor->logoButton);
}

TEST_F(EditorTest, TogglesShowTheirPlaceholdersUntilTheFirstTick)
{
    // The parameters say otherwise (half, double, link, REV and most note lengths are off).
    for (const auto& t : kToggles)
        EXPECT_EQ(dynamic_cast<juce::Button*>(childNamed(*editor, t.name))->getToggleState(), t.initialState) << t.name;

    tick();
    EXPECT_FALSE(editor->delayHalfButton->getToggleState());
    EXPECT_TRUE(editor->delayL3Button->getToggleState());
    EXPECT_FALSE(editor->delayL1Button->getToggleState());
}

TEST_F(EditorTest, RollerStartsAtFullSpeedOnlyWhenTheEffectIsOn)
{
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
    const Case cases[] = {
        { { "de_DE", "ja_JP" }, "" },        { { "zh_TW" }, "PingFang SC" },
        { { "zh_Hant_HK" }, "PingFang SC" }, { { "ja_JP", "en_US" }, "Arial Unicode MS" },
        { { "ja" }, "Arial Unicode MS" },    { {}, "" },
    };
    for (const auto& c : cases)
    {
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
    editor->scopeImage.clear(editor->scopeImage.getBounds(), juce::Colours::magenta);
    const auto probe = [&] { return editor->createComponentSnapshot({ 60, 430, 506, 60 }, false).getPixelAt(253, 30); };
    EXPECT_EQ(probe(), juce::Colours::magenta);
    set(processor->dbEnable, false);
    EXPECT_NE(probe(), juce::Colours::magenta);
}

TEST_F(EditorTest, AnUnknownSwitchWarnsAndCreatesNothing)
{
    closeEditor();
    auto* extra = new juce::AudioParameterBool(juce::ParameterID { "dbSurprise", 0 }, "Surprise", false);
    processor->addParameter(extra);
    openEditor();
    EXPECT_EQ(childNamed(*editor, "Surprise"), nullptr);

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
    for (int round = 0; round < 5; ++round)
    {
        closeEditor();
        openEditor();
        showOnScreen();
        tick(3);
        EXPECT_EQ(editor->getNumChildComponents(), 27);
    }
}
