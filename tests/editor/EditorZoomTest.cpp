// The window at other sizes than 960 x 512: the user's zoom from the background's menu, kept for new
// windows, and the double-resolution artwork that makes the larger window sharp instead of enlarged.
#include "tests/editor/EditorFixture.h"

#include "artwork/Artwork.h"
#include "artwork/LayoutRectangle.h"
#include "editor/EditorControls.h"
#include "editor/WindowZoom.h"
#include "plugin/UserSettings.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using korvo::test::EditorTest;
using korvo::test::pumpMessages;

namespace
{
// What a host does with the window: a top-level window of its own, sized to the editor's (transformed)
// bounds.
class HostWindow : public juce::Component, private juce::ComponentListener
{
public:
    explicit HostWindow(juce::Component& editorToHold) : editor(editorToHold)
    {
        addAndMakeVisible(editor);
        editor.addComponentListener(this);
        fit();
        addToDesktop(0);
        setVisible(true);
        // Clicks reach the window only once the X server shows it.
        pumpMessages(100);
    }
    ~HostWindow() override
    {
        editor.removeComponentListener(this);
        removeChildComponent(&editor);
    }

    juce::Rectangle<int> editorArea() const { return getLocalArea(&editor, editor.getLocalBounds()); }

    // A left click (or a right click) through the window's peer, as the windowing system delivers it,
    // at a point of this window.
    void click(juce::Point<float> at, bool right = false)
    {
        auto* peer = getPeer();
        const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        clickTime += 1000; // never a double click
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                               juce::ModifierKeys().withFlags(button), juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, clickTime);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               clickTime + 50);
    }

private:
    void fit() { setSize(editorArea().getRight(), editorArea().getBottom()); }
    void componentMovedOrResized(juce::Component&, bool, bool) override { fit(); }

    juce::Component& editor;
    juce::int64 clickTime = juce::Time::currentTimeMillis();
};

int savedZoomInTheFile(const juce::File& home)
{
    const auto file = home.getChildFile(".config/TARVIK-AUDIO/Korvo.settings");
    if (!file.existsAsFile())
        return 0;
    const juce::PropertiesFile settings(file, korvo::userSettingsOptions());
    return settings.getIntValue("windowZoom");
}

juce::Image snapshot(juce::Component& window)
{
    return window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
}

// Detail: how much each pixel's brightness differs from the mean of its four neighbours, summed over
// the area. Edges drawn at the resolution shown are steep; an enlarged picture's are spread out.
double detail(const juce::Image& image, juce::Rectangle<int> area)
{
    const auto brightness = [&](int x, int y) { return static_cast<double>(image.getPixelAt(x, y).getBrightness()); };
    double sum = 0.0;
    for (int y = area.getY() + 1; y < area.getBottom() - 1; ++y)
        for (int x = area.getX() + 1; x < area.getRight() - 1; ++x)
            sum += std::fabs(4.0 * brightness(x, y) - brightness(x - 1, y) - brightness(x + 1, y) -
                             brightness(x, y - 1) - brightness(x, y + 1));
    return sum;
}

// The first pixel of the area where the two differ, or an empty string.
std::string firstDifference(const juce::Image& shown, const juce::Image& expected, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shown.getPixelAt(x, y).getARGB() != expected.getPixelAt(x, y).getARGB())
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

// Areas of the window (in window pixels) that only the background covers: the red panel's caption, and
// the band's grille.
const juce::Rectangle<int> kCaption { 40, 90, 230, 18 };
const juce::Rectangle<int> kGrille { 500, 12, 220, 60 };
} // namespace

TEST_F(EditorTest, TheZoomMenuOffersFourSizesAndTicksTheCurrentOne)
{
    editor->setZoomPercent(150);
    std::vector<std::string> items;
    const auto menu = editor->zoomMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back(std::to_string(item.itemID) + " " + item.text.toStdString() + (item.isTicked ? " *" : ""));
    }
    EXPECT_EQ(items, (std::vector<std::string> { "100 100 %", "125 125 %", "150 150 % *", "200 200 %" }));
}

TEST_F(EditorTest, ARightClickOnTheBackgroundOpensTheZoomMenuAndOneOnAControlDoesNot)
{
    // The menu opens within the click; it is looked for (and closed) at once, because the X server's own
    // pointer, which the open menu follows, is elsewhere.
    HostWindow window(*editor);
    window.click({ 480.0f, 95.0f }, true); // a panel's head, between two panels
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages(50); // the closed menu goes

    window.click(editor->delaySlider->getBounds().getCentre().toFloat(), true);
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());

    window.click({ 480.0f, 95.0f }); // a left click opens nothing either
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F(EditorTest, AChosenZoomAppliesAtOnceAndEveryNewWindowOpensAtIt)
{
    for (const int percent : { 125, 200, 150, 100 })
    {
        SCOPED_TRACE(percent);
        {
            HostWindow window(*editor);
            editor->setZoomPercent(percent);
            const auto expected = juce::Rectangle<int>(0, 0, 960 * percent / 100, 512 * percent / 100);
            EXPECT_EQ(window.editorArea(), expected);
            EXPECT_EQ(window.getLocalBounds(), expected) << "the host's window follows";
            EXPECT_EQ(editor->getLocalBounds(), juce::Rectangle<int>(0, 0, 960, 512)) << "laid out in window pixels";
        }
        EXPECT_EQ(savedZoomInTheFile(home), percent);

        closeEditor();
        openEditor();
        EXPECT_EQ(editor->getZoomPercent(), percent);
        HostWindow reopened(*editor);
        EXPECT_EQ(reopened.getWidth(), 960 * percent / 100);
    }
}

TEST_F(EditorTest, AZoomThatIsNotOneOfTheChoicesOpensTheWindowAt100Percent)
{
    for (const char* kept : { "175", "0", "-200", "big" })
    {
        juce::PropertiesFile settings(korvo::userSettingsOptions());
        settings.setValue("windowZoom", kept);
        ASSERT_TRUE(settings.save());
        closeEditor();
        openEditor();
        EXPECT_EQ(editor->getZoomPercent(), 100) << kept;
        EXPECT_TRUE(editor->getTransform().isIdentity()) << kept;
    }
    editor->setZoomPercent(90);
    EXPECT_EQ(editor->getZoomPercent(), 100);
}

TEST_F(EditorTest, TheZoomKeepsTheUsersOtherSettings)
{
    {
        juce::PropertiesFile settings(korvo::userSettingsOptions());
        settings.setValue("updateCheck", "off");
        ASSERT_TRUE(settings.save());
    }
    editor->setZoomPercent(125);
    EXPECT_TRUE(korvo::isUpdateCheckOffInUserSettings());
    EXPECT_EQ(korvo::savedWindowZoom(), 125);
}

// A settings file that does not read (a slip in a hand edit, a damaged disk) counts as no settings, and the
// zoom does not replace it with a file of its own, which would lose whatever the user had in it.
TEST_F(EditorTest, AnUnreadableSettingsFileIsReadAsDefaultsAndNeverRewritten)
{
    const auto file = korvo::userSettingsOptions().getDefaultFile();
    const char* const damaged[] = {
        "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"updateCheck\" val=\"off\"/><VALUE name=\"windowZoom\"",
        "<SETTINGS><VALUE name=\"windowZoom\" val=\"150\"/></SETTINGS>",
        "\x01\x02 not a settings file",
        // Found by fuzzing: the framework's XML parser read past the end of a file with broken UTF-8.
        "<?<?xml versio[=\"1.0\" x\xf1\xf1\xf1;\xf1\xf1\xf1\xf1",
        // It never returned on a processing instruction inside an element.
        "<PROPERTIES><VALUE name=\"windowZoom\" val=\"150\"><?x ?>text</VALUE></PROPERTIES>",
    };
    for (const char* text : damaged)
    {
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithData(text, std::strlen(text)));
        closeEditor();
        openEditor();
        EXPECT_EQ(editor->getZoomPercent(), 100) << text;
        editor->setZoomPercent(150);
        juce::MemoryBlock kept;
        ASSERT_TRUE(file.loadFileAsData(kept));
        EXPECT_TRUE(kept == juce::MemoryBlock(text, std::strlen(text))) << "the damaged file was rewritten: " << text;
    }
}

TEST_F(EditorTest, At200PercentTheWindowIsDrawnFromTheDoubleResolutionArtwork)
{
    processor->dbEnable->setValueNotifyingHost(0.0f); // no scope over the background
    const auto at100 = [&]
    {
        HostWindow window(*editor);
        tick();
        return snapshot(window);
    }();
    ASSERT_EQ(at100.getBounds(), juce::Rectangle<int>(0, 0, 960, 512));

    editor->setZoomPercent(200);
    HostWindow window(*editor);
    tick();
    const auto at200 = snapshot(window);
    ASSERT_EQ(at200.getBounds(), juce::Rectangle<int>(0, 0, 1920, 1024));

    // Where only the background shows, the pixels are the 2x background's own.
    const auto background2x = juce::ImageCache::getFromMemory(korvo::artwork::temp1At2x, korvo::artwork::temp1At2xSize);
    EXPECT_EQ(firstDifference(at200, background2x, kCaption * 2), "");
    EXPECT_EQ(firstDifference(at200, background2x, kGrille * 2), "");

    // An enlargement of the 100 % window has far less detail than the sharp window.
    const auto enlarged = at100.rescaled(1920, 1024, juce::Graphics::highResamplingQuality);
    for (const auto& area : { kCaption * 2, kGrille * 2, rect(korvo::layout::logo) * 2 })
        EXPECT_GT(detail(at200, area), 1.5 * detail(enlarged, area)) << area.toString();
}

TEST_F(EditorTest, At150PercentAClickAtTheScaledCentreOfEachToggleActsAsAt100Percent)
{
    const auto values = [&]
    {
        std::vector<float> all;
        for (auto* parameter : processor->getParameters())
            all.push_back(parameter->getValue());
        return all;
    };
    // Every switch at its default, or with the clicked one flipped first (a click on a note length that
    // is already on changes nothing, so each toggle gets a start where its click acts).
    const auto startFrom = [&](int flipped)
    {
        for (auto* parameter : processor->getParameters())
            parameter->setValueNotifyingHost(parameter->getDefaultValue());
        if (flipped >= 0)
        {
            auto* parameter = processor->getParameters()[flipped];
            parameter->setValueNotifyingHost(1.0f - parameter->getValue());
        }
        tick();
    };
    struct Click
    {
        std::string what;
        size_t index;
        std::vector<float> before, after;
    };
    // Clicks the centre of each toggle, scaled as the window is, from both starts.
    const auto clickEveryToggle = [&](int percent)
    {
        editor->setZoomPercent(percent);
        HostWindow window(*editor);
        std::vector<Click> clicks;
        const auto& members = korvo::editor::controlMembers();
        for (size_t i = 0; i < members.size(); ++i)
        {
            if (members[i].toggle == nullptr)
                continue;
            const auto& button = *((*editor).*members[i].toggle);
            for (const bool flipFirst : { false, true })
            {
                startFrom(flipFirst ? static_cast<int>(i) : -1);
                Click click { button.getName().toStdString() + (flipFirst ? ", flipped first" : ", from defaults"),
                              i,
                              values(),
                              {} };
                window.click(button.getBounds().getCentre().toFloat() * static_cast<float>(percent) / 100.0f);
                click.after = values();
                clicks.push_back(click);
            }
        }
        return clicks;
    };

    const auto expected = clickEveryToggle(100);
    const auto zoomed = clickEveryToggle(150);
    ASSERT_EQ(zoomed.size(), 2u * 22u);
    for (size_t c = 0; c < zoomed.size(); ++c)
    {
        SCOPED_TRACE(zoomed[c].what);
        EXPECT_EQ(zoomed[c].before, expected[c].before);
        EXPECT_EQ(zoomed[c].after, expected[c].after);
    }
    // Each toggle's own switch changes in one of its two starts, so a click that lands nowhere fails.
    for (size_t c = 0; c < zoomed.size(); c += 2)
        EXPECT_TRUE(zoomed[c].after[zoomed[c].index] != zoomed[c].before[zoomed[c].index] ||
                    zoomed[c + 1].after[zoomed[c].index] != zoomed[c + 1].before[zoomed[c].index])
            << zoomed[c].what;
}
