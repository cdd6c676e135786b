/*
 * Tests what the editor's timer callback does on each tick. It copies parameter values to the
 * controls and samples the output meter or stop display into levelHistory. Every fifth sample also
 * goes into markerHistory. Each tick also draws level bars into scopeImage, steps the roller
 * animation and shows or hides the update badge. Ticks are driven by calling timerCallback
 * directly, and the drawing steps only run while the window is shown on screen.
 */
#include "tests/editor/EditorFixture.h"

using korvo::test::EditorTest;

namespace
{
// Compares sizes, then every third pixel in each direction, which is enough to tell whether the
// image was redrawn.
bool sameImage(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); y += 3)
        for (int x = 0; x < a.getWidth(); x += 3)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

TEST_F(EditorTest, ControlsFollowTheHostEvenWhileTheWindowIsHidden)
{
    // While the window is hidden, controls still update but drawing does not.
    ASSERT_FALSE(editor->isShowing());
    set(processor->dbDelayRev, true);
    set(processor->dbDelayL1, true); // L1 and L3 on: only the higher shows
    processor->dbFilter->setValueNotifyingHost(0.8f);
    const auto scopeBefore = editor->scopeImage.createCopy();
    tick();
    EXPECT_TRUE(editor->delayRevButton->getToggleState());
    EXPECT_FALSE(editor->delayL1Button->getToggleState());
    EXPECT_TRUE(editor->delayL3Button->getToggleState());
    EXPECT_NEAR(editor->filterSlider->getValue(), 0.8, 1e-9);
    // Because drawing is skipped, animationTick stays 0, levelHistory keeps its starting 0.5 at
    // the end, and the scope image is unchanged.
    EXPECT_EQ(editor->animationTick, 0);
    EXPECT_EQ(editor->levelHistory.back(), 0.5);
    EXPECT_TRUE(sameImage(editor->scopeImage, scopeBefore));

    for (auto* left : { processor->dbDelayL1, processor->dbDelayL3 })
        set(left, false);
    // With every left length off, no left toggle shows as on.
    tick();
    for (auto* button : { editor->delayL1Button.get(), editor->delayL2Button.get(), editor->delayL3Button.get(),
                          editor->delayL4Button.get() })
        EXPECT_FALSE(button->getToggleState());
}

TEST_F(EditorTest, LevelSamplesMapTheOutputMeterOrShowTheStop)
{
    showOnScreen();
    struct Case
    {
        double meter, stopSixteenths, stopValue, expected;
    };
    // Without a stop, the cases fit 0.5 plus the meter, floored at 0: 0.25 gives 0.75, -4 gives 0,
    // and 0 gives 0.5. With a stop, the display value is taken as it is, so 0.3 replaces the 0.9
    // meter reading.
    const Case cases[] = { { 0.25, 0, 0, 0.75 }, { -4.0, 0, 0, 0.0 }, { 0.0, 0, 0, 0.5 }, { 0.9, 4, 0.3, 0.3 } };
    for (const auto& c : cases)
    {
        processor->outputMeter.store(c.meter);
        processor->stopSixteenths.store(c.stopSixteenths);
        processor->stopDisplayValue.store(c.stopValue);
        tick();
        EXPECT_EQ(editor->levelHistory.back(), c.expected) << c.meter;
    }
}

TEST_F(EditorTest, EveryFifthTickEntersTheMarkerHistory)
{
    showOnScreen();
    // The newest sample lands at the end of levelHistory, so five ticks fill indices 195 to 199.
    const double samples[] = { 0.1, 0.2, 0.3, 0.4, 0.6 };
    for (double m : samples)
    {
        processor->stopSixteenths.store(1.0);
        processor->stopDisplayValue.store(m);
        tick();
    }
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(editor->levelHistory[195 + k], samples[k]);
    // Only the first of the five ticks added its sample to markerHistory, at 195. The other four
    // ticks added the neutral 0.5, and markerCounter has wrapped back to 0.
    EXPECT_EQ(editor->markerHistory[195], 0.1);
    for (size_t k = 196; k < 200; ++k)
        EXPECT_EQ(editor->markerHistory[k], 0.5);
    EXPECT_EQ(editor->markerCounter, 0);
}

TEST_F(EditorTest, LevelBarsSkipTheNeutralMarker)
{
    showOnScreen();
    set(processor->dbDistortionMode, true);
    editor->levelHistory.fill(0.8);
    editor->markerHistory.fill(0.5);
    editor->markerHistory[50] = 0.45;  // counts as neutral: no bar
    editor->markerHistory[100] = 0.40; // a bar 48 pixels high
    editor->markerCounter = 1;         // the next tick adds a neutral marker
    processor->outputMeter.store(0.0);
    tick();

    // Positions are spread over the 506-pixel strip in 199 steps, and after the tick's shift
    // position p is drawn at (p-1) * step + 5. For example, 100 gives 99 * 2.5427 = 251.7, so x is
    // 256. The probe row is 24 pixels above the strip's middle row of 30.
    const float step = 506.0f / 199.0f;
    const auto barPixel = [&](size_t position)
    {
        // Markers moved one place towards the start during the tick.
        const int x = static_cast<int>(static_cast<float>(position - 1) * step) + 5;
        // A pixel counts as bar colour when both its green and red are above 100.
        return editor->scopeImage.getPixelAt(x, 30 - 24).getGreen() > 100 &&
               editor->scopeImage.getPixelAt(x, 30 - 24).getRed() > 100;
    };
    EXPECT_FALSE(barPixel(50));
    EXPECT_TRUE(barPixel(100));
}

TEST_F(EditorTest, RollerWindsDownOverFourFramesWhenAStopEngages)
{
    showOnScreen();
    // At full speed a blurred frame is drawn each tick; blurred frames are 11 or 13, and sharp
    // frames are 10 or 12.
    tick(10); // running at full speed: a blurred frame every tick
    EXPECT_EQ(editor->frameInterval, -5.0f);
    const int fastFrame = editor->rollerFrame;
    EXPECT_TRUE(fastFrame == 11 || fastFrame == 13);

    set(processor->dbStop1_4, true);
    std::vector<int> frames;
    for (int t = 0; t < 12; ++t)
    {
        // lastFrameTick changes only when a frame is drawn, so ticks without a new frame record 0.
        const int before = editor->lastFrameTick;
        tick();
        frames.push_back(editor->lastFrameTick != before ? editor->rollerFrame : 0);
    }
    // Next tick blurred, then two sharp ones, one more sharp frame three ticks later, then standing.
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_TRUE(frames[0] == 11 || frames[0] == 13);
    EXPECT_TRUE(frames[1] == 10 || frames[1] == 12);
    EXPECT_TRUE(frames[2] == 10 || frames[2] == 12);
    EXPECT_EQ(frames[3], 0);
    EXPECT_EQ(frames[4], 0);
    EXPECT_TRUE(frames[5] == 10 || frames[5] == 12);
    for (size_t t = 6; t < frames.size(); ++t)
        EXPECT_EQ(frames[t], 0) << "tick " << t;
    // Once the roller stands, the interval has turned positive, as for an editor opened with the
    // effect off.
    EXPECT_EQ(editor->frameInterval, 5.0f);
}

TEST_F(EditorTest, BadgeShowsWhileAnUpdateIsAvailable)
{
    showOnScreen();
    tick();
    // The badge follows updateAvailable on the next tick, not at the moment the flag is stored.
    EXPECT_FALSE(editor->notificationButton.isVisible());
    processor->updateAvailable.store(true);
    tick();
    EXPECT_TRUE(editor->notificationButton.isVisible());
}
