#include "dsp/ExactExp.h"

#include "dsp/ExactMathLanes.h"

#include <cmath>

// glibc's exp (since 2.28) reduces x to k ln2 / 128 + r, takes 2^(k/128) from a table and exp(r) from a
// polynomial; on x86-64 it runs a version compiled with fused multiply-adds wherever the processor has
// FMA and AVX2. The same algorithm below, with the same constants and the same operations in the same
// order and fusing, gives the same bits for every input on the common path; inputs off that path (0, the
// tiniest, the overflowing and underflowing, infinities and NaN) go to the library itself. Whether the
// library really is that algorithm is checked once, when the engine is loaded, on inputs where any
// difference in constants or fusing shows: where it is not, everything goes to the library.
#if defined(KORVO_EXACT_MATH_IN_LANES)
#include "dsp/ExactExpLanes.h"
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

#if defined(KORVO_EXACT_MATH_IN_LANES)
using namespace exactexp;

__attribute__((target("avx2,fma"))) void fourAtATime(double* values) noexcept
{
    const __m256d x = _mm256_loadu_pd(values);
    const __m256i exponent = exactmath::biasedExponent(x);
    // Below 2^-54 in magnitude (0 included) the library returns 1 + x, which stays in the lanes too: the
    // limiter's gain for an envelope at rest or nearly so.
    const __m256i tiny = _mm256_cmpgt_epi64(_mm256_set1_epi64x(kLowestExponent), exponent);
    if (!exactmath::everyLane(
            _mm256_or_si256(exactmath::inRange(exponent, kLowestExponent, kFirstExponentAbove), tiny)))
    {
        libraryExpOfEach(values, 4);
        return;
    }
    _mm256_storeu_pd(values, _mm256_blendv_pd(expOnThePath<false>(x, x), _mm256_add_pd(_mm256_set1_pd(1.0), x),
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
#if defined(KORVO_EXACT_MATH_IN_LANES)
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
#if defined(KORVO_EXACT_MATH_IN_LANES)
    return lanesChosen;
#else
    return false;
#endif
}
} // namespace korvo
