// The images that are drawn over the background must continue it: the roller frames over the
// roller's stretch of the band, and the delay panel's buttons over their cells.
#include "artwork/Artwork.h"
#include "tests/artwork/PixelChecks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace korvo::artwork;

// Where the roller frames lie on the background: 84 pixels from its left edge, 405 by 83 like
// temp10 to temp13.
const juce::Rectangle<int> kRollerStretch { 84, 0, 405, 83 };

struct Picture
{
    const char* name;
    const unsigned char* png;
    int pngSize;
};

// The four roller frames, compared with the background and with each other below.
const Picture kRollerFrames[] = {
    { "temp10", temp10, temp10Size },
    { "temp11", temp11, temp11Size },
    { "temp12", temp12, temp12Size },
    { "temp13", temp13, temp13Size },
};

// Decodes temp1 on each call; the tests cut their areas out of it with argbCopy.
juce::Image background()
{
    return korvo::test::decodePng(temp1, temp1Size);
}

// A largest difference of zero means the cut-out stretch and temp13 agree in every channel of
// every pixel.
TEST(RollerFrames, TheBackgroundShowsTheLastFastFrameUnderTheRoller)
{
    const auto underRoller = korvo::test::argbCopy(background(), kRollerStretch);
    EXPECT_EQ(korvo::test::largestDifference(korvo::test::decodePng(temp13, temp13Size), underRoller), 0);
}

TEST(RollerFrames, EveryFrameMeetsTheBackgroundWithoutASeam)
{
    const auto underRoller = korvo::test::argbCopy(background(), kRollerStretch);
    // Only a two-pixel rim is compared: for the 405 by 83 stretch that is x below 2 or from 403, y
    // below 2 or from 81; inside the rim the frames may show anything.
    const auto onTheBorder = [](int x, int y)
    { return x < 2 || y < 2 || x >= kRollerStretch.getWidth() - 2 || y >= kRollerStretch.getHeight() - 2; };
    for (const auto& frame : kRollerFrames)
        EXPECT_EQ(
            korvo::test::largestDifference(korvo::test::decodePng(frame.png, frame.pngSize), underRoller, onTheBorder),
            0)
            << frame.name;
}

TEST(RollerFrames, AllFourFramesDiffer)
{
    // Each unordered pair once: four frames give six comparisons, each needing some channel to
    // differ by more than 8.
    for (size_t i = 0; i < std::size(kRollerFrames); ++i)
        for (size_t j = i + 1; j < std::size(kRollerFrames); ++j)
            EXPECT_GT(
                korvo::test::largestDifference(korvo::test::decodePng(kRollerFrames[i].png, kRollerFrames[i].pngSize),
                                               korvo::test::decodePng(kRollerFrames[j].png, kRollerFrames[j].pngSize)),
                8)
                << kRollerFrames[i].name << " and " << kRollerFrames[j].name;
}

// bounds is the cell in background coordinates, 48 by 40, while the image holds two such frames
// stacked to 48 by 80.
struct DelayButton
{
    const char* name;
    const unsigned char* png;
    int pngSize;
    juce::Rectangle<int> bounds;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const DelayButton& value, std::ostream* out)
{
    *out << value.name;
}

// The delay panel's buttons and where the editor puts them.
const DelayButton kDelayButtons[] = {
    { "half", temp14, temp14Size, { 636, 415, 48, 40 } }, { "double", temp8, temp8Size, { 636, 457, 48, 40 } },
    { "link", temp19, temp19Size, { 692, 435, 48, 40 } }, { "L1", temp15, temp15Size, { 742, 415, 48, 40 } },
    { "L2", temp16, temp16Size, { 792, 415, 48, 40 } },   { "L3", temp17, temp17Size, { 842, 415, 48, 40 } },
    { "L4", temp18, temp18Size, { 892, 415, 48, 40 } },   { "R1", temp21, temp21Size, { 742, 457, 48, 40 } },
    { "R2", temp22, temp22Size, { 792, 457, 48, 40 } },   { "R3", temp23, temp23Size, { 842, 457, 48, 40 } },
    { "R4", temp24, temp24Size, { 892, 457, 48, 40 } },
};

class DelayPanelButton : public testing::TestWithParam<DelayButton>
{
};

// The symbol sits in the middle of the cell; around it the button is the cell itself.
bool outsideTheSymbol(int x, int y)
{
    // In a 48 by 40 cell the symbol box spans x 8 to 39 and y 5 to 34; every other pixel counts as
    // cell.
    return x < 8 || x >= 40 || y < 5 || y >= 35;
}

TEST_P(DelayPanelButton, OffFrameIsTheBackgroundUnderTheButtonAroundTheSymbol)
{
    const auto& button = GetParam();
    const auto image = korvo::test::decodePng(button.png, button.pngSize);
    ASSERT_EQ(image.getWidth(), button.bounds.getWidth());
    // Half the image height, since the off and on frames are stacked; with the width check this
    // makes the frame and the background cut-out the same size, so largestDifference cannot return
    // -1.
    ASSERT_EQ(image.getHeight() / 2, button.bounds.getHeight());
    const auto underButton = korvo::test::argbCopy(background(), button.bounds);
    EXPECT_EQ(korvo::test::largestDifference(korvo::test::frameOf(image, false), underButton, outsideTheSymbol), 0);
}

TEST_P(DelayPanelButton, OnFrameLightsTheSymbol)
{
    const auto& button = GetParam();
    const auto image = korvo::test::decodePng(button.png, button.pngSize);
    const auto insideTheSymbol = [](int x, int y) { return !outsideTheSymbol(x, y); };
    // Only pixels inside the symbol box count, and some channel there must change by more than 100
    // between the off and on frames.
    EXPECT_GT(korvo::test::largestDifference(korvo::test::frameOf(image, true), korvo::test::frameOf(image, false),
                                             insideTheSymbol),
              100);
}

INSTANTIATE_TEST_SUITE_P(Artwork, DelayPanelButton, testing::ValuesIn(kDelayButtons),
                         [](const testing::TestParamInfo<DelayButton>& instance)
                         { return std::string(instance.param.name); });

TEST(DelayPanelButtons, UpperAndLowerRowsDifferOnlyInTheirCellBorder)
{
    // Each upper-row button paired with the lower-row one in the same column of kDelayButtons: L1
    // with R1 through L4 with R4.
    const std::pair<const unsigned char*, int> rows[][2] = {
        { { temp15, temp15Size }, { temp21, temp21Size } },
        { { temp16, temp16Size }, { temp22, temp22Size } },
        { { temp17, temp17Size }, { temp23, temp23Size } },
        { { temp18, temp18Size }, { temp24, temp24Size } },
    };
    // Both frames at once: y % 40 is the row within a frame.
    const auto aroundTheSymbol = [](int x, int y) { return outsideTheSymbol(x, y % 40); };
    const auto insideTheSymbol = [](int x, int y) { return !outsideTheSymbol(x, y % 40); };
    for (const auto& [upper, lower] : rows)
    {
        const auto upperImage = korvo::test::decodePng(upper.first, upper.second);
        const auto lowerImage = korvo::test::decodePng(lower.first, lower.second);
        // The rim must differ somewhere, while the symbols, off and on, may differ by at most 24
        // in any channel; y = 45, for example, is row 5 of the on frame and falls inside the
        // symbol box when x is 8 to 39.
        EXPECT_GT(korvo::test::largestDifference(upperImage, lowerImage, aroundTheSymbol), 0);
        EXPECT_LE(korvo::test::largestDifference(upperImage, lowerImage, insideTheSymbol), 24);
    }
}
} // namespace
