// The sliders: the fader cap travels the groove with the slider's value, its shades fade out at the
// ends of the travel, other styles keep the framework's thumb, and the colour scheme is set up.
#include "artwork/Artwork.h"
#include "lookandfeel/CustomLookAndFeel.h"
#include "tests/artwork/PixelChecks.h"
#include "tests/lookandfeel/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace korvo::artwork;

// Paints a slider with the look-and-feel at the value (0 to 1).
juce::Image paintSlider(juce::LookAndFeel& lookAndFeel, juce::Slider::SliderStyle style, int width, int height,
                        double value)
{
    juce::Slider slider(style, juce::Slider::NoTextBox);
    slider.setLookAndFeel(&lookAndFeel);
    slider.setRange(0.0, 1.0, 0.001);
    slider.setSize(width, height);
    slider.setValue(value, juce::dontSendNotification);
    auto picture = korvo::test::paintComponent(slider);
    slider.setLookAndFeel(nullptr);
    return picture;
}

// The cap drawn by hand with its top edge at capTop and the shades at the given opacities.
juce::Image capAt(int width, int height, int capTop, float upperShadeOpacity, float lowerShadeOpacity)
{
    juce::Image expected(juce::Image::ARGB, width, height, true);
    juce::Graphics g(expected);
    g.drawImageAt(korvo::test::decodePng(temp26, temp26Size), 0, capTop);
    g.setOpacity(upperShadeOpacity);
    g.drawImageAt(korvo::test::decodePng(temp28, temp28Size), 0, capTop);
    g.setOpacity(lowerShadeOpacity);
    g.drawImageAt(korvo::test::decodePng(temp27, temp27Size), 0, capTop);
    return expected;
}

struct CapCase
{
    const char* name;
    double value;
    int capTop;
    float upperShadeOpacity;
    float lowerShadeOpacity;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const CapCase& value, std::ostream* out)
{
    *out << value.name;
}

class FaderCap : public testing::TestWithParam<CapCase>
{
protected:
    CustomLookAndFeel lookAndFeel;
};

// The editor's sliders are 78 x 290. The top of the track is the maximum value.
TEST_P(FaderCap, SitsAtItsPlaceInTheEditorsSliderWithItsShadesFaded)
{
    const auto& capCase = GetParam();
    const auto picture = paintSlider(lookAndFeel, juce::Slider::LinearVertical, 78, 290, capCase.value);
    const auto expected = capAt(78, 290, capCase.capTop, capCase.upperShadeOpacity, capCase.lowerShadeOpacity);
    // One step of rounding in the blend is allowed; a misplaced cap or a wrong opacity is far more.
    EXPECT_LE(korvo::test::largestDifference(picture, expected), 1);
}

INSTANTIATE_TEST_SUITE_P(LookAndFeel, FaderCap,
                         testing::Values(CapCase { "AtTheTop", 1.0, 10, 0.0f, 1.0f },
                                         CapCase { "InTheMiddle", 0.5, 115, 1.0f, 1.0f },
                                         CapCase { "AtTheBottom", 0.0, 220, 1.0f, 0.0f },
                                         CapCase { "NearTheTopUpperShadeAtAQuarter", 0.95, 20, 0.25f, 1.0f },
                                         CapCase { "NearTheBottomLowerShadeAtAQuarter", 0.05, 209, 1.0f, 0.25f }),
                         [](const testing::TestParamInfo<CapCase>& instance)
                         { return std::string(instance.param.name); });

TEST(FaderCapInAWiderSlider, StaysAtTheLeftEdgeAtItsOwnWidth)
{
    CustomLookAndFeel lookAndFeel;
    const auto picture = paintSlider(lookAndFeel, juce::Slider::LinearVertical, 120, 290, 0.5);
    EXPECT_LE(korvo::test::largestDifference(picture, capAt(120, 290, 115, 1.0f, 1.0f)), 1);
}

TEST(OtherSliderStyles, GetTheClassicThumbAndNoTrack)
{
    CustomLookAndFeel lookAndFeel;
    setupSquareLookAndFeelColours(lookAndFeel);
    const auto picture = paintSlider(lookAndFeel, juce::Slider::LinearHorizontal, 200, 40, 0.5);
    // The thumb: a glass sphere in the thumb colour at the middle of the track.
    const auto thumbCentre = picture.getPixelAt(100, 20);
    EXPECT_EQ(thumbCentre.getAlpha(), 255);
    EXPECT_GT(thumbCentre.getBrightness(), 0.6f);
    // No track, no fader cap: away from the thumb nothing is drawn.
    for (const auto& [x, y] :
         { std::pair { 20, 20 }, std::pair { 180, 20 }, std::pair { 5, 10 }, std::pair { 60, 30 } })
        EXPECT_EQ(picture.getPixelAt(x, y).getAlpha(), 0) << "at " << x << ", " << y;
}

TEST(SquareColourScheme, SetsTheSliderColoursAndButtonColoursInOrder)
{
    juce::LookAndFeel_V4 lookAndFeel;
    setupSquareLookAndFeelColours(lookAndFeel);
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::rotarySliderFillColourId), juce::Colour(0xffff0000));
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::thumbColourId), juce::Colour(0xfff2f2f2));
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::textBoxOutlineColourId), juce::Colour(0x00ffffff));
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::trackColourId), juce::Colour(0xff000000));
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::buttonColourId), juce::Colour(0xffffffff));
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::textColourOffId), juce::Colour(0xffff0000));
    // The on colours are copies of the off colours set just before them.
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xffff0000));
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::textColourOnId), juce::Colour(0xffffffff));
}
} // namespace
