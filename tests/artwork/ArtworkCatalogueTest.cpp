// Every compiled-in image against the facts the editor and the look-and-feels rely on: one plain
// PNG file per array, its size, whether it carries alpha, and how its frames are laid out.
#include "artwork/Artwork.h"
#include "tests/artwork/PixelChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace
{
using namespace korvo::artwork;

// Frame layout an image is checked against in FramesFollowTheImagesLayout: single gets no frame
// check, twoState is two frames of equal height stacked off above on, and clickArea must be
// transparent in every pixel.
enum class Frames
{
    single,
    twoState,
    clickArea
};

// What one compiled-in PNG must be: pngSize is its byte count, width and height are its pixels at
// 1x, and hasAlpha selects colour type 6 over 2 in the header and must match the decoded image's
// alpha channel.
struct ImageFacts
{
    const char* name;
    const unsigned char* png;
    int pngSize;
    int width;
    int height;
    bool hasAlpha;
    Frames frames;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ImageFacts& value, std::ostream* out)
{
    *out << value.name;
}

// Each name is "temp" followed by the number the picture lookup in the double-resolution test
// takes, and it is also the test instance name.
const ImageFacts kCatalogue[] = {
    { "temp1", temp1, temp1Size, 960, 512, false, Frames::single },
    { "temp2", temp2, temp2Size, 60, 96, true, Frames::twoState },
    { "temp3", temp3, temp3Size, 40, 78, true, Frames::twoState },
    { "temp4", temp4, temp4Size, 123, 83, true, Frames::clickArea },
    { "temp5", temp5, temp5Size, 142, 83, true, Frames::clickArea },
    { "temp6", temp6, temp6Size, 140, 83, true, Frames::clickArea },
    { "temp7", temp7, temp7Size, 510, 69, true, Frames::clickArea },
    { "temp8", temp8, temp8Size, 48, 80, false, Frames::twoState },
    { "temp9", temp9, temp9Size, 44, 88, true, Frames::twoState },
    { "temp10", temp10, temp10Size, 405, 83, false, Frames::single },
    { "temp11", temp11, temp11Size, 405, 83, false, Frames::single },
    { "temp12", temp12, temp12Size, 405, 83, false, Frames::single },
    { "temp13", temp13, temp13Size, 405, 83, false, Frames::single },
    { "temp14", temp14, temp14Size, 48, 80, false, Frames::twoState },
    { "temp15", temp15, temp15Size, 48, 80, false, Frames::twoState },
    { "temp16", temp16, temp16Size, 48, 80, false, Frames::twoState },
    { "temp17", temp17, temp17Size, 48, 80, false, Frames::twoState },
    { "temp18", temp18, temp18Size, 48, 80, false, Frames::twoState },
    { "temp19", temp19, temp19Size, 48, 80, false, Frames::twoState },
    { "temp20", temp20, temp20Size, 206, 83, true, Frames::single },
    { "temp21", temp21, temp21Size, 48, 80, false, Frames::twoState },
    { "temp22", temp22, temp22Size, 48, 80, false, Frames::twoState },
    { "temp23", temp23, temp23Size, 48, 80, false, Frames::twoState },
    { "temp24", temp24, temp24Size, 48, 80, false, Frames::twoState },
    { "temp25", temp25, temp25Size, 50, 90, false, Frames::twoState },
    { "temp26", temp26, temp26Size, 78, 55, true, Frames::single },
    { "temp27", temp27, temp27Size, 78, 55, true, Frames::single },
    { "temp28", temp28, temp28Size, 78, 55, true, Frames::single },
};

// Reads four bytes as one unsigned integer, most significant byte first, the order PNG uses for
// chunk lengths and dimensions; bytes 00 00 01 E0 give 480.
std::uint32_t bigEndian(const unsigned char* bytes)
{
    return (std::uint32_t { bytes[0] } << 24) | (std::uint32_t { bytes[1] } << 16) | (std::uint32_t { bytes[2] } << 8) |
           std::uint32_t { bytes[3] };
}

class CatalogueImage : public testing::TestWithParam<ImageFacts>
{
};

TEST_P(CatalogueImage, IsExactlyOnePngFileOfEightBitsPerChannelNotInterlaced)
{
    const auto& facts = GetParam();
    // Signature 8 bytes, header chunk 25 (length 4, type 4, data 13, checksum 4) and closing chunk
    // 12: an array no larger cannot hold all three, and the reads below would run past its end.
    ASSERT_GT(facts.pngSize, 8 + 25 + 12);
    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), facts.png));

    // The header chunk comes first: width, height, bit depth, colour type, compression, filter,
    // interlace.
    const auto* header = facts.png + 8;
    // The header's length field counts only its 13 data bytes; the fields sit after length and
    // type, so width is at offset 8, height at 12, bit depth at 16, colour type at 17 and
    // interlace at 20.
    EXPECT_EQ(bigEndian(header), 13u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 4), 4), "IHDR");
    EXPECT_EQ(bigEndian(header + 8), static_cast<std::uint32_t>(facts.width));
    EXPECT_EQ(bigEndian(header + 12), static_cast<std::uint32_t>(facts.height));
    EXPECT_EQ(header[16], 8) << "bit depth";
    EXPECT_EQ(header[17], facts.hasAlpha ? 6 : 2) << "colour type: 2 is RGB, 6 is RGBA";
    EXPECT_EQ(header[20], 0) << "interlace method";

    // Nothing follows the closing chunk: the array is the file and only the file.
    const auto* end = facts.png + facts.pngSize - 12;
    // The closing chunk is a zero length, its type and a four-byte checksum, so the array's last
    // 12 bytes must start with zero and "IEND".
    EXPECT_EQ(bigEndian(end), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(end + 4), 4), "IEND");
}

TEST_P(CatalogueImage, DecodesThroughTheImageCacheToItsSizeAndFormat)
{
    const auto& facts = GetParam();
    const auto image = korvo::test::decodePng(facts.png, facts.pngSize);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), facts.width);
    EXPECT_EQ(image.getHeight(), facts.height);
    EXPECT_EQ(image.hasAlphaChannel(), facts.hasAlpha);
}

TEST_P(CatalogueImage, FramesFollowTheImagesLayout)
{
    const auto& facts = GetParam();
    const auto image = korvo::test::decodePng(facts.png, facts.pngSize);
    ASSERT_TRUE(image.isValid());
    switch (facts.frames)
    {
    case Frames::twoState:
        // Two equal frames with nothing left over, and the on frame really looks different.
        EXPECT_EQ(image.getHeight() % 2, 0);
        // The off frame is the upper half and the on frame the lower; some channel of some pixel
        // must differ by more than 40 out of 255.
        EXPECT_GT(korvo::test::largestDifference(korvo::test::frameOf(image, false), korvo::test::frameOf(image, true)),
                  40);
        break;
    case Frames::clickArea:
        // ASSERT ends the test at the first pixel whose alpha is not zero, so a wrong image
        // reports one position instead of thousands.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << "at " << x << ", " << y;
        break;
    case Frames::single:
        break;
    }
}

// The 2x picture is the same picture: twice the size, the same format, and shrunk back (each square of
// four pixels averaged) it looks like the 1x picture, so nothing in it is misplaced or missing.
TEST_P(CatalogueImage, ItsDoubleResolutionPictureIsTheSamePictureAtTwiceTheSize)
{
    const auto& facts = GetParam();
    // substr(4) drops the "temp" prefix, so "temp26" asks for picture 26; the lookup must hand
    // back this very array as its 1x image.
    const auto picture = korvo::artwork::picture(std::stoi(std::string(facts.name).substr(4)));
    ASSERT_EQ(picture.at1x, facts.png);
    const auto at1x = korvo::test::argbCopy(korvo::test::decodePng(picture.at1x, picture.at1xSize));
    const auto decoded = korvo::test::decodePng(picture.at2x, picture.at2xSize);
    ASSERT_TRUE(decoded.isValid());
    EXPECT_EQ(decoded.hasAlphaChannel(), facts.hasAlpha);
    const auto at2x = korvo::test::argbCopy(decoded);
    ASSERT_EQ(at2x.getWidth(), 2 * facts.width);
    ASSERT_EQ(at2x.getHeight(), 2 * facts.height);

    // Each 1x pixel is compared with the average of its 2x square, channel by channel in
    // premultiplied ARGB; a 48 by 80 image sums 48 × 80 × 4 = 15360 absolute differences, and
    // their mean must stay under 6.
    double totalDifference = 0.0;
    for (int y = 0; y < facts.height; ++y)
        for (int x = 0; x < facts.width; ++x)
        {
            const auto channels = [](juce::PixelARGB p) {
                return std::array<int, 4> { p.getAlpha(), p.getRed(), p.getGreen(), p.getBlue() };
            };
            std::array<int, 4> sum {};
            for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
            {
                const auto c = channels(korvo::test::pixelAt(at2x, 2 * x + dx, 2 * y + dy));
                for (size_t k = 0; k < 4; ++k)
                    sum[k] += c[k];
            }
            const auto expected = channels(korvo::test::pixelAt(at1x, x, y));
            for (size_t k = 0; k < 4; ++k)
                totalDifference += std::abs(sum[k] / 4.0 - expected[k]);
        }
    const auto meanDifference = totalDifference / (4.0 * facts.width * facts.height);
    EXPECT_LT(meanDifference, 6.0) << "mean difference per channel, out of 255";
}

// Instances are named after the array, so a failure reads as Artwork/CatalogueImage.<test>/temp10;
// the names must stay unique and made of letters and digits for the framework to accept them.
INSTANTIATE_TEST_SUITE_P(Artwork, CatalogueImage, testing::ValuesIn(kCatalogue),
                         [](const testing::TestParamInfo<ImageFacts>& instance)
                         { return std::string(instance.param.name); });

// temp9 is listed with hasAlpha true, so it decodes with an alpha channel, yet every pixel must be
// fully opaque.
TEST(EnableButtonImage, IsOpaqueInEveryPixelThoughItCarriesAlpha)
{
    const auto image = korvo::test::decodePng(temp9, temp9Size);
    ASSERT_TRUE(image.hasAlphaChannel());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 255) << "at " << x << ", " << y;
}

// temp6, temp5 and temp4 are 140, 142 and 123 pixels wide, and 140 + 142 + 123 = 405, the width of
// temp10; all four are 83 pixels high.
TEST(StopClickAreas, SplitTheRollerExactly)
{
    const auto eighth = korvo::test::decodePng(temp6, temp6Size);
    const auto quarter = korvo::test::decodePng(temp5, temp5Size);
    const auto half = korvo::test::decodePng(temp4, temp4Size);
    const auto roller = korvo::test::decodePng(temp10, temp10Size);
    EXPECT_EQ(eighth.getWidth() + quarter.getWidth() + half.getWidth(), roller.getWidth());
    for (const auto& area : { eighth, quarter, half })
        EXPECT_EQ(area.getHeight(), roller.getHeight());
}
} // namespace
