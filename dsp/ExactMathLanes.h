#pragma once

// What the exact exp, log10 and pow share: where they have lanes at all (x86-64 with glibc, whose
// algorithms they copy; elsewhere, and with the generic lanes, the library does everything), when to use
// them, the steps they have in common, how to run them over any number of values, and the check against
// the library that decides it when the plug-in loads.
#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(KORVO_GENERIC_LANES)
#define KORVO_EXACT_MATH_IN_LANES 1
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

__attribute__((target("avx2,fma"))) inline __m256d broadcast(double value) noexcept
{
    return _mm256_set1_pd(value);
}

// Whether every lane of a mask (all ones or all zeros per lane) is set.
__attribute__((target("avx2,fma"))) inline bool everyLane(__m256i mask) noexcept
{
    return _mm256_movemask_pd(_mm256_castsi256_pd(mask)) == 0xf;
}

// The biased exponent of each lane, sign left out.
__attribute__((target("avx2,fma"))) inline __m256i biasedExponent(__m256d v) noexcept
{
    return _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(v), 52), _mm256_set1_epi64x(0x7ff));
}

// Lanes whose value lies in [from, to), compared as signed integers.
__attribute__((target("avx2,fma"))) inline __m256i inRange(__m256i v, long long from, long long to) noexcept
{
    return _mm256_and_si256(_mm256_cmpgt_epi64(v, _mm256_set1_epi64x(from - 1)),
                            _mm256_cmpgt_epi64(_mm256_set1_epi64x(to), v));
}

// Lanes holding positive normal numbers: as signed integers their bits lie in [2^52, 0x7ff0000000000000).
__attribute__((target("avx2,fma"))) inline __m256i positiveNormal(__m256i bits) noexcept
{
    return inRange(bits, 0x0010000000000000, 0x7ff0000000000000);
}

// Small integers (well inside +-2^51) as doubles: added to the bits of 1.5 * 2^52, which leaves them in
// the low bits, and the 1.5 * 2^52 taken away again (AVX2 has no 64-bit integer conversion).
__attribute__((target("avx2,fma"))) inline __m256d smallIntegers(__m256i n) noexcept
{
    const __m256d shift = broadcast(0x1.8p52);
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(n, _mm256_castpd_si256(shift))), shift);
}

// The log's reduction by a table of 128 intervals that split [start, 2 start) evenly in their bits:
// x = 2^k z with z in that range, and the index of z's entry in a table of `wordsPerEntry` words each.
struct TableReduction
{
    __m256i entry;
    __m256d k, z;
};

__attribute__((target("avx2,fma"))) inline TableReduction reduceByTable(__m256i bits, long long start,
                                                                        int wordsPerEntry) noexcept
{
    const __m256i offset = _mm256_sub_epi64(bits, _mm256_set1_epi64x(start));
    const __m256i interval = _mm256_and_si256(_mm256_srli_epi64(offset, 45), _mm256_set1_epi64x(127));
    // k, the offset's top 12 bits as a signed number, sign-extended by hand (AVX2 has no 64-bit arithmetic
    // shift).
    const __m256i top = _mm256_srli_epi64(offset, 52);
    const __m256i k = _mm256_sub_epi64(top, _mm256_slli_epi64(_mm256_and_si256(top, _mm256_set1_epi64x(0x800)), 1));
    const __m256i topBits = _mm256_and_si256(offset, _mm256_set1_epi64x(static_cast<long long>(0xfff0000000000000u)));
    return { _mm256_mul_epu32(interval, _mm256_set1_epi64x(wordsPerEntry)), smallIntegers(k),
             _mm256_castsi256_pd(_mm256_sub_epi64(bits, topBits)) };
}

// The two table words that start at each lane's `entry` (an index in words): four 16-byte loads and two
// unpacks. Two gathers would fetch the same, but on many processors a gather costs several times as much
// as the loads it stands for.
struct TablePair
{
    __m256d first, second;
};

__attribute__((target("avx2,fma"))) inline TablePair pairsAt(const void* table, __m256i entry) noexcept
{
    alignas(32) long long index[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), entry);
    const auto* words = static_cast<const double*>(table);
    const __m256d lanes0And2 = _mm256_set_m128d(_mm_loadu_pd(words + index[2]), _mm_loadu_pd(words + index[0]));
    const __m256d lanes1And3 = _mm256_set_m128d(_mm_loadu_pd(words + index[3]), _mm_loadu_pd(words + index[1]));
    return { _mm256_unpacklo_pd(lanes0And2, lanes1And3), _mm256_unpackhi_pd(lanes0And2, lanes1And3) };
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
#endif
