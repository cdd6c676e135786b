// The fader cap and its two shades: the cap must cast a soft shadow above and below an opaque body,
// and the shades may only darken the channel over the groove, at the ends the slider fades them.
#include "artwork/Artwork.h"
#include "tests/artwork/PixelChecks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace korvo::artwork;

constexpr int bodyTop = 6;
constexpr int bodyBottom = 47;
constexpr int channelLeft = 31;
constexpr int channelRight = 46;

bool isBlackish(juce::Colour colour)
{
    return colour.getRed() < 16 && colour.getGreen() < 16 && colour.getBlue() < 16;
}

TEST(FaderCap, HasAnOpaqueBodyAndAShadowFringeThatRisesTowardsIt)
{
    const auto cap = korvo::test::decodePng(temp26, temp26Size);
    ASSERT_EQ(cap.getBounds(), juce::Rectangle<int>(78, 55));
    for (int x = 0; x < cap.getWidth(); ++x)
    {
        for (int y = bodyTop; y <= bodyBottom; ++y)
            ASSERT_EQ(cap.getPixelAt(x, y).getAlpha(), 255) << "body at " << x << ", " << y;

        // Above the body the shadow grows darker row by row towards it, below it fades away from it,
        // and it is never as solid as the body.
        for (int y = 0; y < bodyTop; ++y)
        {
            const auto here = cap.getPixelAt(x, y);
            const auto nearer = cap.getPixelAt(x, y + 1);
            EXPECT_TRUE(isBlackish(here)) << "at " << x << ", " << y;
            EXPECT_GT(here.getAlpha(), 0) << "at " << x << ", " << y;
            EXPECT_LT(here.getAlpha(), nearer.getAlpha()) << "at " << x << ", " << y;
        }
        for (int y = bodyBottom + 1; y < cap.getHeight(); ++y)
        {
            const auto here = cap.getPixelAt(x, y);
            const auto nearer = cap.getPixelAt(x, y - 1);
            EXPECT_TRUE(isBlackish(here)) << "at " << x << ", " << y;
            EXPECT_GT(here.getAlpha(), 0) << "at " << x << ", " << y;
            EXPECT_LT(here.getAlpha(), nearer.getAlpha()) << "at " << x << ", " << y;
        }
    }
}

struct ShadeFacts
{
    const char* name;
    const unsigned char* png;
    int pngSize;
    int firstRow;
    int lastRow;
    bool darkestAtTop;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ShadeFacts& value, std::ostream* out)
{
    *out << value.name;
}

class CapShade : public testing::TestWithParam<ShadeFacts>
{
};

TEST_P(CapShade, DarkensOnlyTheChannelInItsRowsTowardsItsEnd)
{
    const auto& facts = GetParam();
    const auto shade = korvo::test::decodePng(facts.png, facts.pngSize);
    ASSERT_EQ(shade.getBounds(), juce::Rectangle<int>(78, 55));
    for (int y = 0; y < shade.getHeight(); ++y)
        for (int x = 0; x < shade.getWidth(); ++x)
        {
            const auto pixel = shade.getPixelAt(x, y);
            const bool inChannel = x >= channelLeft && x <= channelRight && y >= facts.firstRow && y <= facts.lastRow;
            if (!inChannel)
            {
                ASSERT_EQ(pixel.getAlpha(), 0) << "at " << x << ", " << y;
                continue;
            }
            EXPECT_GT(pixel.getAlpha(), 0) << "at " << x << ", " << y;
            EXPECT_TRUE(isBlackish(pixel)) << "at " << x << ", " << y;
            const int towardsDarkEnd = facts.darkestAtTop ? y - 1 : y + 1;
            if (towardsDarkEnd >= facts.firstRow && towardsDarkEnd <= facts.lastRow)
            {
                EXPECT_GT(shade.getPixelAt(x, towardsDarkEnd).getAlpha(), pixel.getAlpha()) << "at " << x << ", " << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Artwork, CapShade,
                         testing::Values(ShadeFacts { "upper", temp28, temp28Size, 6, 17, true },
                                         ShadeFacts { "lower", temp27, temp27Size, 36, 47, false }),
                         [](const testing::TestParamInfo<ShadeFacts>& instance)
                         { return std::string(instance.param.name); });
} // namespace
