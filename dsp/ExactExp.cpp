#include "dsp/ExactExp.h"

#include <cmath>
#include <cstdlib> // defines __GLIBC__ with glibc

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
#include "dsp/ExactMathLanes.h"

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

void libraryExpOfEach(double* values, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = libraryExp(values[i]);
}

#if defined(KORVO_EXACT_EXP_IN_LANES)
using namespace exactexp;

__attribute__((target("avx2,fma"))) void fourAtATime(double* values) noexcept
{
    const __m256d x = _mm256_loadu_pd(values);
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(x), 52), _mm256_set1_epi64x(0x7ff));
    const __m256i onPath = _mm256_and_si256(_mm256_cmpgt_epi64(exponent, _mm256_set1_epi64x(kLowestExponent - 1)),
                                            _mm256_cmpgt_epi64(_mm256_set1_epi64x(kFirstExponentAbove), exponent));
    // Below 2^-54 in magnitude (0 included) the library returns 1 + x, which stays in the lanes too: the
    // limiter's gain for an envelope at rest or nearly so.
    const __m256i tiny = _mm256_cmpgt_epi64(_mm256_set1_epi64x(kLowestExponent), exponent);
    if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_or_si256(onPath, tiny))) != 0xf)
    {
        libraryExpOfEach(values, 4);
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
    _mm256_storeu_pd(values, _mm256_blendv_pd(_mm256_fmadd_pd(scale, sum, scale), _mm256_add_pd(_mm256_set1_pd(1.0), x),
                                              _mm256_castsi256_pd(tiny)));
}

__attribute__((target("avx2,fma"))) void inLanes(double* values, int count) noexcept
{
    exactmath::inGroupsOfFour(values, count, -1.0, fourAtATime);
}

// Inputs on which a library with other constants, another order of operations or other fusing gives
// other bits somewhere: a spread over the whole common path of both signs, and the limiter's own range.
bool chooseLanes() noexcept
{
    if (!exactmath::libraryRunsItsFusedVersions())
        return false;
    double inputs[exactmath::kMostChecked];
    exactmath::CheckInputs spread;
    for (int i = 0; i < exactmath::kMostChecked; ++i)
    {
        const double unit = spread.unit();
        inputs[i] = i % 2 == 0 ? -710.0 * unit : std::ldexp(unit - 0.5, spread.below(64) - 54);
    }
    return exactmath::sameBitsAsTheLibrary(inputs, exactmath::kMostChecked, inLanes, libraryExp);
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
        inLanes(values, count);
        return;
    }
#endif
    libraryExpOfEach(values, count);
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
