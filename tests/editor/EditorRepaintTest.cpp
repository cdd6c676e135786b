// The window repaints only what a tick changed, and the X server must then show exactly the pixels a full
// repaint gives: a missed region would leave stale pixels on screen.
#include "tests/editor/EditorFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using korvo::test::EditorTest;
using korvo::test::pumpMessages;

namespace
{
// The window's pixels as the X server holds them, read on a connection of our own.
class ServerPixels
{
public:
    // Opens a connection of its own on the default display; available() reports whether that
    // worked, and the test asserts it before any grab.
    ServerPixels() : display(XOpenDisplay(nullptr)) {}
    ~ServerPixels()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    // A copy would close the same display connection a second time in its destructor.
    ServerPixels(const ServerPixels&) = delete;
    ServerPixels& operator=(const ServerPixels&) = delete;

    juce::Image grab(juce::Component& window) const
    {
        XSync(display, False);
        const auto handle = reinterpret_cast<::Window>(window.getPeer()->getNativeHandle());
        const int width = window.getWidth(), height = window.getHeight();
        // The whole window is read from its origin; a failed read returns an invalid image, which
        // firstDifference reports as "no picture of the same size".
        XImage* grabbed = XGetImage(display, handle, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    AllPlanes, ZPixmap);
        if (grabbed == nullptr)
            return {};
        juce::Image image(juce::Image::ARGB, width, height, false);
        {
            const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
            // Each server pixel is split as red in bits 16 to 23, green in 8 to 15 and blue in 0
            // to 7, with alpha set to 255. For example, 0x336699 gives red 0x33, green 0x66 and
            // blue 0x99.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y))
                        ->setARGB(255, static_cast<juce::uint8>((XGetPixel(grabbed, x, y) >> 16) & 0xff),
                                  static_cast<juce::uint8>((XGetPixel(grabbed, x, y) >> 8) & 0xff),
                                  static_cast<juce::uint8>(XGetPixel(grabbed, x, y) & 0xff));
        }
        XDestroyImage(grabbed);
        return image;
    }

    bool available() const { return display != nullptr; }

private:
    Display* display;
};

// The first pixel where the two differ (colour only), or an empty string when they are the same.
std::string firstDifference(const juce::Image& shown, const juce::Image& full)
{
    // The grab always sets alpha to 255 but the snapshot keeps its own, so only the low 24 colour
    // bits are compared.
    if (!shown.isValid() || shown.getBounds() != full.getBounds())
        return "no picture of the same size";
    const juce::Image::BitmapData a(shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(full, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < full.getHeight(); ++y)
        for (int x = 0; x < full.getWidth(); ++x)
            if ((a.getPixelColour(x, y).getARGB() & 0xffffffu) != (b.getPixelColour(x, y).getARGB() & 0xffffffu))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}
} // namespace

TEST_F(EditorTest, EveryFrameOnScreenEqualsAFullRepaint)
{
    ServerPixels screen;
    ASSERT_TRUE(screen.available());
    showOnScreen();
    editor->stopTimer(); // ticked by hand, so that no tick falls between the two pictures
    // One tick and a pump first, so the first step starts from a window that has already been
    // painted once.
    tick();
    pumpMessages(100);

    auto& p = *processor;
    int sample = 0;
    // Pushes 40 samples of a slow sine and sets the meter. sample keeps counting across calls, so
    // each call feeds new values: the first push is 0.5 + 0.4·sin(0) = 0.5, and the meter then
    // reads 0.3 + 0.2·sin(0.3·40).
    const auto feedTheScope = [&]
    {
        for (int i = 0; i < 40; ++i, ++sample)
            p.displayHistory.push(0.5 + 0.4 * std::sin(0.05 * sample));
        p.outputMeter.store(0.3 + 0.2 * std::sin(0.3 * sample));
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int ticks;
    };
    // A step's change runs before each of its ticks, so scope steps feed new data on every tick,
    // while a repeated switch setting changes nothing after the first.
    const Step steps[] = {
        { "nothing plays", [] {}, 3 },
        { "the scope moves", feedTheScope, 4 },
        { "a switch and a level change",
          [&]
          {
              set(p.dbDelayRev, true);
              p.dbFilter->setValueNotifyingHost(0.9f);
          },
          1 },
        { "the bit-crusher's level bars",
          [&]
          {
              set(p.dbDistortionMode, true);
              feedTheScope();
          },
          6 },
        { "a stop engages and the roller winds down",
          [&]
          {
              set(p.dbStop1_4, true);
              p.stopSixteenths.store(4.0);
              p.stopDisplayValue.store(0.7);
          },
          8 },
        { "the stop is released",
          [&]
          {
              set(p.dbStop1_4, false);
              p.stopSixteenths.store(0.0);
              feedTheScope();
          },
          3 },
        { "the update badge appears", [&] { p.updateAvailable.store(true); }, 1 },
        { "the effect is switched off", [&] { set(p.dbEnable, false); }, 2 },
        { "and on again",
          [&]
          {
              set(p.dbEnable, true);
              feedTheScope();
          },
          2 },
    };
    for (const auto& step : steps)
        for (int t = 0; t < step.ticks; ++t)
        {
            SCOPED_TRACE(std::string(step.what) + ", tick " + std::to_string(t + 1));
            step.change();
            tick();
            // The snapshot paints the whole editor anew, so it is the full repaint the screen must
            // match.
            const auto full = editor->createComponentSnapshot(editor->getLocalBounds(), true);
            // The framework paints and blits asynchronously: wait for the screen to settle. A region the
            // tick failed to invalidate never does.
            std::string difference;
            // Up to ten rounds of forcing pending repaints and pumping for 20 ms. If the screen
            // never matches, the difference from the last round is what fails.
            for (int attempt = 0; attempt < 10; ++attempt)
            {
                editor->getPeer()->performAnyPendingRepaintsNow();
                pumpMessages(20);
                difference = firstDifference(screen.grab(*editor), full);
                if (difference.empty())
                    break;
            }
            EXPECT_EQ(difference, "");
        }
}

namespace
{
// Counts paint calls, so the test can tell whether a hidden window was painted.
class CountingEditor : public KorvoAudioProcessorEditor
{
public:
    using KorvoAudioProcessorEditor::KorvoAudioProcessorEditor;
    void paint(juce::Graphics& g) override
    {
        ++paints;
        KorvoAudioProcessorEditor::paint(g);
    }
    int paints = 0;
};
} // namespace

TEST_F(EditorTest, AHiddenWindowNeitherDrawsNorPaints)
{
    closeEditor();
    auto counting = std::make_unique<CountingEditor>(*processor);
    counting->stopTimer(); // ticked by hand
    // Shown and ticked once so that the scope and roller hold drawn content, then hidden.
    counting->addToDesktop(0);
    counting->setVisible(true);
    counting->timerCallback();
    pumpMessages(200);
    counting->setVisible(false);
    // Without this the window could still be showing, and the unchanged counts below would prove
    // nothing.
    ASSERT_FALSE(counting->isShowing());
    pumpMessages(200);

    const int paintsBefore = counting->paints;
    const int animationBefore = counting->animationTick;
    // A copy, so the baseline cannot change along with the editor's own scopeImage.
    const auto scopeBefore = counting->scopeImage.createCopy();
    // Ten ticks with strong scope and meter data, which on a showing window would redraw the scope
    // and repaint.
    for (int t = 0; t < 10; ++t)
    {
        processor->displayHistory.push(0.9);
        processor->outputMeter.store(0.8);
        counting->timerCallback();
    }
    pumpMessages(200);
    EXPECT_EQ(counting->paints, paintsBefore);
    EXPECT_EQ(counting->animationTick, animationBefore) << "no roller frames drawn";
    // ASSERT_EQ stops at the first changed pixel instead of reporting every one.
    for (int y = 0; y < scopeBefore.getHeight(); ++y)
        for (int x = 0; x < scopeBefore.getWidth(); ++x)
            ASSERT_EQ(counting->scopeImage.getPixelAt(x, y), scopeBefore.getPixelAt(x, y));

    // The processor is told the editor is going before counting's destructor runs at the end of
    // the scope.
    processor->editorBeingDeleted(counting.get());
}
