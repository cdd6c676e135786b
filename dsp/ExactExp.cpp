#include "dsp/ExactExp.h"

#include <cmath>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ with glibc
#include <cstring>

// glibc's exp (since 2.28) reduces x to k ln2 / 128 + r, takes 2^(k/128) from a table and exp(r) from a
// polynomial; on x86-64 it runs a version compiled with fused multiply-adds wherever the processor has
// FMA and AVX2. The same algorithm below, with the same constants and the same operations in the same
// order and fusing, gives the same bits for every input on the common path; inputs off that path (0, the
// tiniest, the overflowing and underflowing, infinities and NaN) go to the library itself. Whether the
// library really is that algorithm is checked once, when the engine is loaded, on inputs where any
// difference in constants or fusing shows: where it is not, everything goes to the library.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(KORVO_GENERIC_LANES)
#define KORVO_EXACT_EXP_IN_LANES 1
#include "dsp/ExactExpTable.h"

#include <immintrin.h>
#endif

namespace korvo
{
namespace
{
double libraryExp(double x) noexcept
{
    // exp(±0) is exactly 1: the limiter at rest asks for it all the time.
    return x == 0.0 ? 1.0 : std::exp(x);
}

void libraryExpOfEach(const double* in, double* out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        out[i] = libraryExp(in[i]);
}

#if defined(KORVO_EXACT_EXP_IN_LANES)
using namespace exactexp;

__attribute__((target("avx2,fma"))) void fourAtATime(const double* in, double* out) noexcept
{
    const __m256d x = _mm256_loadu_pd(in);
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(x), 52), _mm256_set1_epi64x(0x7ff));
    const __m256i onPath = _mm256_and_si256(_mm256_cmpgt_epi64(exponent, _mm256_set1_epi64x(kLowestExponent - 1)),
                                            _mm256_cmpgt_epi64(_mm256_set1_epi64x(kFirstExponentAbove), exponent));
    // Below 2^-54 in magnitude (0 included) the library returns 1 + x, which stays in the lanes too: the
    // limiter's gain for an envelope at rest or nearly so.
    const __m256i tiny = _mm256_cmpgt_epi64(_mm256_set1_epi64x(kLowestExponent), exponent);
    if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_or_si256(onPath, tiny))) != 0xf)
    {
        libraryExpOfEach(in, out, 4);
        return;
    }

    // x = k ln2 / 128 + r, with k the nearest integer to x * 128 / ln2, rounded by the shift.
    __m256d k = _mm256_fmadd_pd(x, _mm256_set1_pd(kInverseLn2Times128), _mm256_set1_pd(kRoundingShift));
    const __m256i kBits = _mm256_castpd_si256(k);
    k = _mm256_sub_pd(k, _mm256_set1_pd(kRoundingShift));
    __m256d r = _mm256_fmadd_pd(k, _mm256_set1_pd(kNegativeLn2Over128High), x);
    r = _mm256_fmadd_pd(k, _mm256_set1_pd(kNegativeLn2Over128Low), r);

    // 2^(k/128) = scale (1 + tail): the table entry for k mod 128, the exponent k / 128 added to its bits.
    const __m256i entry = _mm256_slli_epi64(_mm256_and_si256(kBits, _mm256_set1_epi64x(127)), 1);
    const auto* table = reinterpret_cast<const long long*>(kPowersOfTwo);
    const __m256d tail = _mm256_castsi256_pd(_mm256_i64gather_epi64(table, entry, 8));
    const __m256i scaleBits =
        _mm256_add_epi64(_mm256_i64gather_epi64(table + 1, entry, 8), _mm256_slli_epi64(kBits, 45));
    const __m256d scale = _mm256_castsi256_pd(scaleBits);

    // exp(x) = scale + scale (tail + exp(r) - 1), evaluated as the library does.
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d low =
        _mm256_fmadd_pd(_mm256_fmadd_pd(r, _mm256_set1_pd(kC3), _mm256_set1_pd(kC2)), r2, _mm256_add_pd(tail, r));
    const __m256d high = _mm256_fmadd_pd(r, _mm256_set1_pd(kC5), _mm256_set1_pd(kC4));
    const __m256d sum = _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), high, low);
    _mm256_storeu_pd(out, _mm256_blendv_pd(_mm256_fmadd_pd(scale, sum, scale), _mm256_add_pd(_mm256_set1_pd(1.0), x),
                                           _mm256_castsi256_pd(tiny)));
}

__attribute__((target("avx2,fma"))) void inLanes(const double* in, double* out, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        fourAtATime(in + i, out + i);
    if (i < count)
    {
        // The last one to three go through a group of four, padded with an input on the common path.
        double group[4] = { -1.0, -1.0, -1.0, -1.0 };
        std::memcpy(group, in + i, sizeof(double) * static_cast<size_t>(count - i));
        fourAtATime(group, group);
        std::memcpy(out + i, group, sizeof(double) * static_cast<size_t>(count - i));
    }
    // Code that used 256-bit registers leaves them clean for the SSE code after it (see WidestSimd.h).
    _mm256_zeroupper();
}

// Inputs on which a library with other constants, another order of operations or other fusing gives
// other bits somewhere: a spread over the whole common path of both signs, and the limiter's own range.
bool agreesWithTheLibrary() noexcept
{
    constexpr int kInputs = 2048;
    double in[kInputs], ours[kInputs];
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < kInputs; ++i)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double unit = static_cast<double>(state >> 11) * 0x1p-53;
        in[i] = i % 2 == 0 ? -710.0 * unit : std::ldexp(unit - 0.5, static_cast<int>(state % 64) - 54);
    }
    inLanes(in, ours, kInputs);
    for (int i = 0; i < kInputs; ++i)
    {
        const double expected = libraryExp(in[i]);
        if (std::memcmp(&expected, &ours[i], sizeof(double)) != 0)
            return false;
    }
    return true;
}

bool chooseLanes() noexcept
{
    __builtin_cpu_init();
    // The library's fused version runs on these processors, and only there does ours give its bits.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && agreesWithTheLibrary();
}

// Decided when the engine is loaded, never on the audio thread; false (the library) until then.
const bool lanesChosen = chooseLanes();
#endif
} // namespace

void exactExp(double* values, int count) noexcept
{
#if defined(KORVO_EXACT_EXP_IN_LANES)
    if (lanesChosen)
    {
        inLanes(values, values, count);
        return;
    }
#endif
    libraryExpOfEach(values, values, count);
}

bool exactExpIsVectorised() noexcept
{
#if defined(KORVO_EXACT_EXP_IN_LANES)
    return lanesChosen;
#else
    return false;
#endif
}
} // namespace korvo
