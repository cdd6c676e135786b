// A float host's samples on their way into the engine and back: widened exactly, and rounded to float with
// every result below float's normal range (a subnormal) replaced by +0.
#include "dsp/SampleConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::uint32_t bitsOf(float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::uint64_t bitsOf(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// What a single sample must become on the way out.
float expectedNarrow(double sample)
{
    const auto narrow = static_cast<float>(sample);
    return std::fpclassify(narrow) == FP_SUBNORMAL ? 0.0f : narrow;
}

constexpr float kSmallestNormal = std::numeric_limits<float>::min();
const double kEdgeValues[] = {
    1e-39,                                     // a float subnormal
    -3e-39,                                    // a negative one
    std::numeric_limits<double>::denorm_min(), // rounds to +0
    -1e-46,                                    // rounds to -0, which stays
    static_cast<double>(kSmallestNormal),      // the smallest normal float stays
    -static_cast<double>(kSmallestNormal),
    static_cast<double>(kSmallestNormal) * (1.0 - 0x1p-30), // rounds up to the smallest normal
    static_cast<double>(kSmallestNormal) * 0.75,            // a subnormal after rounding
    0.0,
    -0.0,
    0.5,
    -0.999,
    1e39, // beyond float: infinite
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    0.1, // rounded
};
constexpr int kEdges = static_cast<int>(sizeof kEdgeValues / sizeof kEdgeValues[0]);
} // namespace

// Every edge value in every position of a block of every length up to a few vectors, so that each goes
// through the wide loop and through the tail.
TEST(SampleConversion, NarrowingRoundsAndDropsSubnormalsInEveryPosition)
{
    for (int count = 0; count <= 27; ++count)
        for (int offset = 0; offset < kEdges; ++offset)
        {
            std::vector<double> in(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                in[static_cast<size_t>(i)] = kEdgeValues[(i + offset) % kEdges];
            std::vector<float> out(static_cast<size_t>(count) + 1, 42.0f);
            korvo::narrowSamples(in.data(), out.data(), count);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(bitsOf(out[static_cast<size_t>(i)]), bitsOf(expectedNarrow(in[static_cast<size_t>(i)])))
                    << "value " << in[static_cast<size_t>(i)] << " at " << i << " of " << count;
            ASSERT_EQ(out.back(), 42.0f) << "nothing written beyond the block";
        }
}

TEST(SampleConversion, WideningIsExactInEveryPosition)
{
    for (int count = 0; count <= 27; ++count)
    {
        std::vector<float> in(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            in[static_cast<size_t>(i)] = static_cast<float>(kEdgeValues[i % kEdges]);
        std::vector<double> out(static_cast<size_t>(count) + 1, 42.0);
        korvo::widenSamples(in.data(), out.data(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(bitsOf(out[static_cast<size_t>(i)]), bitsOf(static_cast<double>(in[static_cast<size_t>(i)])))
                << "at " << i << " of " << count;
        ASSERT_EQ(out.back(), 42.0) << "nothing written beyond the block";
    }
}
