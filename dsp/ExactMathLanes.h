#pragma once

// What the exact exp, log10 and pow share on x86-64: when to use their lanes, how to run them over any
// number of values, and the check against the library that decides it when the plug-in loads.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace korvo::exactmath
{
// The library's versions with fused multiply-adds run on processors with FMA and AVX2, and only there do
// the lanes give their bits.
inline bool libraryRunsItsFusedVersions() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

// Runs `four` (four values in place) over `count` values: the last one to three go through a group of
// four, padded with `padding`, an input on the common path. Code that used 256-bit registers leaves them
// clean for the SSE code after it (see WidestSimd.h).
template <typename Four>
__attribute__((target("avx2,fma"))) void inGroupsOfFour(double* values, int count, double padding, Four four) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        four(values + i);
    if (i < count)
    {
        double group[4] = { padding, padding, padding, padding };
        std::memcpy(group, values + i, sizeof(double) * static_cast<size_t>(count - i));
        four(group);
        std::memcpy(values + i, group, sizeof(double) * static_cast<size_t>(count - i));
    }
    _mm256_zeroupper();
}

// Inputs for the check against the library, the same on every run.
class CheckInputs
{
public:
    // Uniform in [0, 1).
    double unit() noexcept
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    }
    // An integer in [0, range).
    int below(int range) noexcept { return static_cast<int>(state % static_cast<std::uint64_t>(range)); }

private:
    std::uint64_t state = 0x9e3779b97f4a7c15u;
};

// Whether `ours` (working on values in place) gives `library`'s bits for every one of `count` inputs
// (at most kMostChecked).
constexpr int kMostChecked = 2048;
template <typename Ours, typename Library>
bool sameBitsAsTheLibrary(const double* inputs, int count, Ours ours, Library library) noexcept
{
    double results[kMostChecked];
    std::memcpy(results, inputs, sizeof(double) * static_cast<size_t>(count));
    ours(results, count);
    for (int i = 0; i < count; ++i)
    {
        const double expected = library(inputs[i]);
        if (std::memcmp(&expected, &results[i], sizeof(double)) != 0)
            return false;
    }
    return true;
}
} // namespace korvo::exactmath
