// The toggle buttons as the window paints them: each look-and-feel shows the right frame of the right
// image, at the button's corner and unscaled, and the click areas show nothing at all.
#include "artwork/Artwork.h"
#include "lookandfeel/ToggleLookAndFeels.h"
#include "tests/artwork/PixelChecks.h"
#include "tests/lookandfeel/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
using namespace korvo::artwork;

// Stored as a function pointer in the test tables, so each test builds its own fresh
// look-and-feel.
template <typename LookAndFeelClass>
std::unique_ptr<juce::LookAndFeel> make()
{
    return std::make_unique<LookAndFeelClass>();
}

enum class Look
{
    plain,
    hovered,
    pressed,
    disabled
};

// Iterated by every toggle test so that each look is painted both ticked and unticked.
const Look kAllLooks[] = { Look::plain, Look::hovered, Look::pressed, Look::disabled };

const char* nameOf(Look look)
{
    switch (look)
    {
    case Look::plain:
        return "plain";
    case Look::hovered:
        return "hovered";
    case Look::pressed:
        return "pressed";
    case Look::disabled:
        return "disabled";
    }
    // Only reached for a value outside the four enumerators.
    return "";
}

// Paints a toggle button of the given size with the look-and-feel, ticked or not, in one look.
juce::Image paintToggle(juce::LookAndFeel& lookAndFeel, int width, int height, bool ticked, Look look,
                        const juce::Image& startingPicture = {})
{
    juce::ToggleButton button;
    button.setLookAndFeel(&lookAndFeel);
    button.setSize(width, height);
    // Set without notification, so no listeners run while painting.
    button.setToggleState(ticked, juce::dontSendNotification);
    // Hover and press are forced through setState, while disabled goes through setEnabled, because
    // it is a separate property of the button.
    if (look == Look::hovered)
        button.setState(juce::Button::buttonOver);
    else if (look == Look::pressed)
        button.setState(juce::Button::buttonDown);
    else if (look == Look::disabled)
        button.setEnabled(false);
    // With a starting picture, the button is painted on top of it, so anything the look-and-feel
    // draws shows up as a change.
    auto picture = korvo::test::paintComponent(button, startingPicture);
    // Detached before the button is destroyed, so the button holds no pointer to a look-and-feel
    // that the test later frees.
    button.setLookAndFeel(nullptr);
    return picture;
}

// A look-and-feel paired with its image data and the size one frame of that image must have.
struct TwoStateRow
{
    const char* name;
    std::unique_ptr<juce::LookAndFeel> (*make)();
    const unsigned char* png;
    int pngSize;
    int frameWidth;
    int frameHeight;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const TwoStateRow& value, std::ostream* out)
{
    *out << value.name;
}

// Names must be unique and usable in test names, because the instantiation names each test after
// its row.
const TwoStateRow kTwoStateToggles[] = {
    { "EnableBtn", make<CustomLookAndFeel_EnableBtn>, temp9, temp9Size, 44, 44 },
    { "Btn1Btn", make<CustomLookAndFeel_Btn1Btn>, temp2, temp2Size, 60, 48 },
    { "Btn2Btn", make<CustomLookAndFeel_Btn2Btn>, temp3, temp3Size, 40, 39 },
    { "RevBtn", make<CustomLookAndFeel_RevBtn>, temp25, temp25Size, 50, 45 },
    { "HalfBtn", make<CustomLookAndFeel_HalfBtn>, temp14, temp14Size, 48, 40 },
    { "DoubleBtn", make<CustomLookAndFeel_DoubleBtn>, temp8, temp8Size, 48, 40 },
    { "LinkBtn", make<CustomLookAndFeel_LinkBtn>, temp19, temp19Size, 48, 40 },
    { "L1Btn", make<CustomLookAndFeel_L1Btn>, temp15, temp15Size, 48, 40 },
    { "L2Btn", make<CustomLookAndFeel_L2Btn>, temp16, temp16Size, 48, 40 },
    { "L3Btn", make<CustomLookAndFeel_L3Btn>, temp17, temp17Size, 48, 40 },
    { "L4Btn", make<CustomLookAndFeel_L4Btn>, temp18, temp18Size, 48, 40 },
    { "R1Btn", make<CustomLookAndFeel_R1Btn>, temp21, temp21Size, 48, 40 },
    { "R2Btn", make<CustomLookAndFeel_R2Btn>, temp22, temp22Size, 48, 40 },
    { "R3Btn", make<CustomLookAndFeel_R3Btn>, temp23, temp23Size, 48, 40 },
    { "R4Btn", make<CustomLookAndFeel_R4Btn>, temp24, temp24Size, 48, 40 },
};

class TwoStateToggle : public testing::TestWithParam<TwoStateRow>
{
protected:
    // Decodes the row's image afresh and returns the frame that frameOf picks for the given state.
    juce::Image frame(bool on) const
    {
        const auto& row = GetParam();
        return korvo::test::frameOf(korvo::test::decodePng(row.png, row.pngSize), on);
    }
};

TEST_P(TwoStateToggle, ShowsTheLowerFrameWhenOnAndTheUpperWhenOffInEveryLook)
{
    const auto& row = GetParam();
    const auto lookAndFeel = row.make();
    // Asserted first, so a button of the row's size is exactly one frame.
    ASSERT_EQ(frame(false).getBounds(), juce::Rectangle<int>(row.frameWidth, row.frameHeight));
    // 2 states × 4 looks gives 8 paintings, and each must match the frame with zero difference.
    for (const bool ticked : { false, true })
        for (const auto look : kAllLooks)
            EXPECT_EQ(korvo::test::largestDifference(
                          paintToggle(*lookAndFeel, row.frameWidth, row.frameHeight, ticked, look), frame(ticked)),
                      0)
                << (ticked ? "on, " : "off, ") << nameOf(look);
}

TEST_P(TwoStateToggle, DrawsTheFrameUnscaledAtTheCornerOfALargerButton)
{
    const auto& row = GetParam();
    const auto lookAndFeel = row.make();
    const auto frameArea = juce::Rectangle<int>(row.frameWidth, row.frameHeight);
    // The button is 30 px wider and 20 px taller than the frame, to catch any scaling or centring.
    const auto picture = paintToggle(*lookAndFeel, row.frameWidth + 30, row.frameHeight + 20, true, Look::plain);
    EXPECT_EQ(korvo::test::largestDifference(korvo::test::argbCopy(picture, frameArea), frame(true)), 0);
    const auto blank = juce::Image(juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    const auto beyondTheFrame = [&frameArea](int x, int y) { return !frameArea.contains(x, y); };
    // The predicate is true only outside the frame area, so it selects the pixels that must stay
    // fully transparent.
    EXPECT_EQ(korvo::test::largestDifference(picture, blank, beyondTheFrame), 0);
}

TEST_P(TwoStateToggle, ShowsTheFrameCroppedInASmallerButton)
{
    const auto& row = GetParam();
    const auto lookAndFeel = row.make();
    // For example, the 44×44 EnableBtn frame is painted into a 34×32 button, and only the frame's
    // top-left 34×32 region is expected.
    const auto smaller = juce::Rectangle<int>(row.frameWidth - 10, row.frameHeight - 12);
    const auto picture = paintToggle(*lookAndFeel, smaller.getWidth(), smaller.getHeight(), false, Look::plain);
    EXPECT_EQ(korvo::test::largestDifference(picture, korvo::test::argbCopy(frame(false), smaller)), 0);
}

INSTANTIATE_TEST_SUITE_P(LookAndFeel, TwoStateToggle, testing::ValuesIn(kTwoStateToggles),
                         [](const testing::TestParamInfo<TwoStateRow>& instance)
                         { return std::string(instance.param.name); });

// Click areas have no image, only the size the editor gives their buttons.
struct ClickAreaRow
{
    const char* name;
    std::unique_ptr<juce::LookAndFeel> (*make)();
    int width;
    int height;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ClickAreaRow& value, std::ostream* out)
{
    *out << value.name;
}

const ClickAreaRow kClickAreas[] = {
    { "Stop1_8", make<CustomLookAndFeel_Stop1_8_Btn>, 140, 83 },
    { "Stop1_4", make<CustomLookAndFeel_Stop1_4_Btn>, 142, 83 },
    { "Stop1_2", make<CustomLookAndFeel_Stop1_2_Btn>, 123, 83 },
    { "DistortionMode", make<CustomLookAndFeel_DistortionMode_Btn>, 510, 69 },
};

// Empty because the tests need only GetParam.
class ClickAreaToggle : public testing::TestWithParam<ClickAreaRow>
{
};

TEST_P(ClickAreaToggle, ChangesNoPixelInAnyState)
{
    const auto& row = GetParam();
    const auto lookAndFeel = row.make();
    // Whatever the window shows under the button must still show after the button is painted.
    juce::Image underneath(juce::Image::ARGB, row.width, row.height, true);
    {
        juce::Graphics g(underneath);
        // The gradient runs from an opaque colour to a half-transparent one, so both opaque and
        // partly transparent backgrounds are covered, and any drawing, even faint, changes some
        // pixel.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff204060), 0.0f, 0.0f, juce::Colour(0x80f0a030),
                                               static_cast<float>(row.width), static_cast<float>(row.height), false));
        g.fillAll();
    }
    for (const bool ticked : { false, true })
        for (const auto look : kAllLooks)
            EXPECT_EQ(korvo::test::largestDifference(
                          paintToggle(*lookAndFeel, row.width, row.height, ticked, look, underneath), underneath),
                      0)
                << (ticked ? "on, " : "off, ") << nameOf(look);
}

// Each instance is named after its row, so a failure names the look-and-feel directly.
INSTANTIATE_TEST_SUITE_P(LookAndFeel, ClickAreaToggle, testing::ValuesIn(kClickAreas),
                         [](const testing::TestParamInfo<ClickAreaRow>& instance)
                         { return std::string(instance.param.name); });
} // namespace
