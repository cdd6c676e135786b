// The update badge: a red disc with a white exclamation mark at the button's corner, the same at any
// button size and in any state, and never the button's own image.
#include "artwork/Artwork.h"
#include "lookandfeel/NotificationLookAndFeel.h"
#include "tests/artwork/PixelChecks.h"
#include "tests/lookandfeel/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct BadgeCase
{
    const char* name;
    int size;
    bool enabled;
    juce::Button::ButtonState state;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BadgeCase& value, std::ostream* out)
{
    *out << value.name;
}

class NotificationBadge : public testing::TestWithParam<BadgeCase>
{
protected:
    juce::Image paintBadge()
    {
        const auto& badgeCase = GetParam();
        // The editor gives the button the logo, so that the framework asks for the badge at all.
        const auto logo = korvo::test::decodePng(korvo::artwork::temp20, korvo::artwork::temp20Size);
        juce::ImageButton button;
        button.setImages(false, false, false, logo, 1.0f, juce::Colours::transparentBlack, logo, 1.0f,
                         juce::Colours::transparentBlack, logo, 1.0f, juce::Colours::transparentBlack, 0.0f);
        button.setLookAndFeel(&lookAndFeel);
        button.setSize(badgeCase.size, badgeCase.size);
        button.setEnabled(badgeCase.enabled);
        button.setState(badgeCase.state);
        auto picture = korvo::test::paintComponent(button);
        button.setLookAndFeel(nullptr);
        return picture;
    }

    CustomLookAndFeel_NoticationBtn lookAndFeel;
};

TEST_P(NotificationBadge, IsARedDiscWithAWhiteExclamationMark)
{
    const auto picture = paintBadge();
    const auto white = juce::Colours::white;
    const auto red = juce::Colours::red;
    // The bar (10..13 x 4..13), the gap under it, the dot (10..13 x 17..20), and the disc around them.
    EXPECT_EQ(picture.getPixelAt(11, 5), white);
    EXPECT_EQ(picture.getPixelAt(12, 13), white);
    EXPECT_EQ(picture.getPixelAt(12, 15), red);
    EXPECT_EQ(picture.getPixelAt(11, 18), white);
    EXPECT_EQ(picture.getPixelAt(12, 21), red);
    EXPECT_EQ(picture.getPixelAt(8, 9), red);
    EXPECT_EQ(picture.getPixelAt(15, 9), red);
    EXPECT_EQ(picture.getPixelAt(3, 12), red);
    EXPECT_EQ(picture.getPixelAt(20, 12), red);
    // Outside the disc of 24: its corners, and everything beyond it in a larger button.
    EXPECT_EQ(picture.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(picture.getPixelAt(23, 23).getAlpha(), 0);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (x >= 24 || y >= 24)
            {
                ASSERT_EQ(picture.getPixelAt(x, y).getAlpha(), 0) << "at " << x << ", " << y;
            }
}

INSTANTIATE_TEST_SUITE_P(LookAndFeel, NotificationBadge,
                         testing::Values(BadgeCase { "InTheEditorsButton", 24, true, juce::Button::buttonNormal },
                                         BadgeCase { "HoveredInALargerButton", 60, true, juce::Button::buttonOver },
                                         BadgeCase { "PressedInALargerButton", 40, true, juce::Button::buttonDown },
                                         BadgeCase { "DisabledInALargerButton", 40, false,
                                                     juce::Button::buttonNormal }),
                         [](const testing::TestParamInfo<BadgeCase>& instance)
                         { return std::string(instance.param.name); });
} // namespace
