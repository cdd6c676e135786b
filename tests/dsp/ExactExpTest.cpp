// The limiter's exp, several at a time, against the C library's exp bit for bit.
#include "dsp/ExactExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Counts the inputs whose result differs from std::exp's and names the first.
void expectLibraryBits(const std::vector<double>& inputs)
{
    std::vector<double> ours(inputs.size());
    korvo::exactExp(inputs.data(), ours.data(), static_cast<int>(inputs.size()));
    size_t differing = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const double expected = std::exp(inputs[i]);
        if (bitsOf(ours[i]) != bitsOf(expected) && !(std::isnan(ours[i]) && std::isnan(expected)))
        {
            if (differing == 0)
                ADD_FAILURE() << "exp(" << inputs[i] << ") gave " << ours[i] << ", the library " << expected;
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0u) << "of " << inputs.size();
}

// Uniform doubles in [low, high) from a fixed seed.
std::vector<double> spread(double low, double high, size_t count, std::uint64_t seed)
{
    std::vector<double> values(count);
    for (auto& v : values)
    {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        v = low + (high - low) * (static_cast<double>(seed >> 11) * 0x1p-53);
    }
    return values;
}
} // namespace

// On an x86-64 processor with FMA and AVX2, the C library runs the exp the lanes copy: they must be in use,
// or the limiter has silently lost its speed.
TEST(ExactExp, RunsInLanesWhereTheLibraryRunsItsFusedExp)
{
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(KORVO_GENERIC_LANES)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "this processor has no FMA and AVX2";
    EXPECT_TRUE(korvo::exactExpIsVectorised());
#else
    EXPECT_FALSE(korvo::exactExpIsVectorised());
#endif
}

TEST(ExactExp, GivesTheLibrarysBitsOverTheLimitersRangeAndBeyond)
{
    // The limiter asks for exp(-reduction ln10 / 20): reductions from a hair above 0 to some 6000 dB.
    expectLibraryBits(spread(-720.0, 0.0, 4'000'000, 1));
    expectLibraryBits(spread(-1.0, 1.0, 2'000'000, 2));
    expectLibraryBits(spread(-1e-6, 1e-6, 500'000, 3));
    expectLibraryBits(spread(0.0, 720.0, 1'000'000, 4));
    // Every power of two in magnitude, both signs: where the common path starts and ends.
    std::vector<double> powers;
    for (int e = -1074; e <= 1023; ++e)
        for (const double sign : { 1.0, -1.0 })
            for (const double nudge : { 1.0, 1.0 - 0x1p-53, 1.0 + 0x1p-52 })
                powers.push_back(sign * std::ldexp(nudge, e));
    expectLibraryBits(powers);
}

TEST(ExactExp, GivesTheLibrarysResultForEveryOddInput)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> odd { 0.0,      -0.0,    inf,     -inf,   std::numeric_limits<double>::quiet_NaN(),
                                    709.7827, 709.79,  -708.39, -708.4, -745.13,
                                    -745.14,  -1000.0, 512.0,   -512.0, std::numeric_limits<double>::denorm_min(),
                                    0x1p-54,  -0x1p-54 };
    expectLibraryBits(odd);
    // The same among ordinary inputs in every position of a group of four, and in the last one to three.
    for (size_t at = 0; at < 7; ++at)
        for (const double value : odd)
        {
            std::vector<double> inputs(7, -3.25);
            inputs[at] = value;
            expectLibraryBits(inputs);
        }
}

TEST(ExactExp, WorksInPlaceAndOnAnyCount)
{
    for (int count = 0; count <= 9; ++count)
    {
        auto values = spread(-50.0, 0.0, static_cast<size_t>(count), 5);
        const auto inputs = values;
        korvo::exactExp(values.data(), values.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(bitsOf(values[static_cast<size_t>(i)]), bitsOf(std::exp(inputs[static_cast<size_t>(i)])))
                << count;
    }
}
