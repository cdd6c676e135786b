// The limiter's exp and log10 and the tape stop's pow, several at a time, against the C library's bit for
// bit.
#include "dsp/ExactExp.h"
#include "dsp/ExactLog10.h"
#include "dsp/ExactMathLanes.h"
#include "dsp/ExactPow.h"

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

using ManyAtOnce = void (*)(double*, int) noexcept;
using OneAtATime = double (*)(double);

struct Function
{
    const char* name;
    ManyAtOnce ours;
    OneAtATime library;
};

const Function kExp { "exp", korvo::exactExp, [](double x) { return std::exp(x); } };
const Function kLog10 { "log10", korvo::exactLog10, [](double x) { return std::log10(x); } };
// The tape stop's speed: the part of the slow-down still to go, to the power 0.95.
const Function kPow { "pow(x, 0.95)", [](double* values, int count) noexcept { korvo::exactPow(values, count, 0.95); },
                      [](double x) { return std::pow(x, 0.95); } };

// Counts the inputs whose result differs from the library's and names the first.
void expectLibraryBits(const Function& function, const std::vector<double>& inputs)
{
    std::vector<double> ours = inputs;
    function.ours(ours.data(), static_cast<int>(ours.size()));
    size_t differing = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const double expected = function.library(inputs[i]);
        if (bitsOf(ours[i]) != bitsOf(expected) && !(std::isnan(ours[i]) && std::isnan(expected)))
        {
            if (differing == 0)
                ADD_FAILURE() << function.name << "(" << inputs[i] << ") gave " << ours[i] << ", the library "
                              << expected;
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0u) << function.name << ", of " << inputs.size();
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

// Every power of two, both signs, and its neighbours: where the functions' paths start and end.
std::vector<double> powersOfTwo()
{
    std::vector<double> powers;
    for (int e = -1074; e <= 1023; ++e)
        for (const double sign : { 1.0, -1.0 })
            for (const double nudge : { 1.0, 1.0 - 0x1p-53, 1.0 + 0x1p-52 })
                powers.push_back(sign * std::ldexp(nudge, e));
    return powers;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

// On an x86-64 processor with FMA and AVX2, the C library runs the versions the lanes copy: they must be in
// use, or the limiter has silently lost its speed.
TEST(ExactMath, RunsInLanesWhereTheLibraryRunsItsFusedVersions)
{
#if defined(KORVO_EXACT_MATH_IN_LANES)
    if (!korvo::exactmath::libraryRunsItsFusedVersions())
        GTEST_SKIP() << "this processor has no FMA and AVX2";
    EXPECT_TRUE(korvo::exactExpIsVectorised());
    EXPECT_TRUE(korvo::exactLog10IsVectorised());
    EXPECT_TRUE(korvo::exactPowIsVectorised());
#else
    EXPECT_FALSE(korvo::exactExpIsVectorised());
    EXPECT_FALSE(korvo::exactLog10IsVectorised());
    EXPECT_FALSE(korvo::exactPowIsVectorised());
#endif
}

TEST(ExactMath, ExpGivesTheLibrarysBitsOverTheLimitersRangeAndBeyond)
{
    // The limiter asks for exp(-reduction ln10 / 20): reductions from a hair above 0 to some 6000 dB.
    expectLibraryBits(kExp, spread(-720.0, 0.0, 4'000'000, 1));
    expectLibraryBits(kExp, spread(-1.0, 1.0, 2'000'000, 2));
    expectLibraryBits(kExp, spread(-1e-6, 1e-6, 500'000, 3));
    expectLibraryBits(kExp, spread(0.0, 720.0, 1'000'000, 4));
    expectLibraryBits(kExp, powersOfTwo());
}

TEST(ExactMath, Log10GivesTheLibrarysBitsOverTheLimitersRangeAndBeyond)
{
    // The limiter asks for log10 |y| from 0.88 up; most often just around full scale, where the library's
    // log switches between its two ways at 1 - 2^-4 and 1 + 0x1.09p-4.
    expectLibraryBits(kLog10, spread(0.88, 1.2, 4'000'000, 5));
    expectLibraryBits(kLog10, spread(1.2, 64.0, 2'000'000, 6));
    expectLibraryBits(kLog10, spread(1.0 - 0x1p-20, 1.0 + 0x1p-20, 500'000, 7));
    expectLibraryBits(kLog10, spread(0.0, 1e-300, 200'000, 8));
    expectLibraryBits(kLog10, spread(0.0, 1e300, 200'000, 9));
    std::vector<double> edges;
    for (const double edge : { 1.0 - 0x1p-4, 1.0 + 0x1.09p-4, 0x1.6p-1, 0x1.6p0, 0.88, 1.0 })
        for (int step = -64; step <= 64; ++step)
            edges.push_back(edge + step * 0x1p-52);
    expectLibraryBits(kLog10, edges);
    expectLibraryBits(kLog10, powersOfTwo());
}

TEST(ExactMath, PowGivesTheLibrarysBitsOverTheTapeStopsRangeAndBeyond)
{
    // A stop's remaining part runs from 1 down to 0 in steps of one over its length in samples.
    expectLibraryBits(kPow, spread(0.0, 1.0, 4'000'000, 11));
    expectLibraryBits(kPow, spread(0.0, 1e-6, 500'000, 12));
    expectLibraryBits(kPow, spread(1.0, 1e6, 500'000, 13));
    expectLibraryBits(kPow, powersOfTwo());
    // Other exponents take the same way, or the library's where they are off it.
    for (const double exponent : { 2.5, -0.3, 1e-30, 1e30, 0.0, -1.0 })
    {
        SCOPED_TRACE(exponent);
        auto values = spread(0.0, 4.0, 200'000, 14);
        const auto inputs = values;
        korvo::exactPow(values.data(), static_cast<int>(values.size()), exponent);
        size_t differing = 0;
        for (size_t i = 0; i < inputs.size(); ++i)
            differing += bitsOf(values[i]) != bitsOf(std::pow(inputs[i], exponent)) ? 1u : 0u;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(ExactMath, GivesTheLibrarysResultForEveryOddInputInEveryPosition)
{
    const std::vector<double> odd { 0.0,
                                    -0.0,
                                    inf,
                                    -inf,
                                    notANumber,
                                    709.7827,
                                    709.79,
                                    -708.39,
                                    -708.4,
                                    -745.13,
                                    -745.14,
                                    -1000.0,
                                    512.0,
                                    -512.0,
                                    1.0,
                                    -1.0,
                                    std::numeric_limits<double>::denorm_min(),
                                    0x1p-54,
                                    -0x1p-54,
                                    std::numeric_limits<double>::min(),
                                    std::numeric_limits<double>::max() };
    for (const auto* function : { &kExp, &kLog10, &kPow })
    {
        expectLibraryBits(*function, odd);
        // The same among ordinary inputs in every position of a group of four, and in the last one to three.
        for (size_t at = 0; at < 7; ++at)
            for (const double value : odd)
            {
                std::vector<double> inputs(7, 3.25);
                inputs[at] = value;
                expectLibraryBits(*function, inputs);
            }
    }
}

TEST(ExactMath, WorksOnAnyCount)
{
    for (const auto* function : { &kExp, &kLog10, &kPow })
        for (size_t count = 0; count <= 9; ++count)
        {
            SCOPED_TRACE(count);
            expectLibraryBits(*function, spread(0.5, 40.0, count, 10));
        }
}
