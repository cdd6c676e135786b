#include "dsp/SampleConversion.h"

#include "dsp/WidestSimd.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace korvo
{
namespace
{
// Eight samples at a time in the compiler's vector types: the optimiser leaves these loops scalar on its
// own, and at 512 samples a block they are a good part of what a float host's call costs beyond the engine.
constexpr int kWidth = 8;
using Doubles = double __attribute__((vector_size(kWidth * sizeof(double))));
using Floats = float __attribute__((vector_size(kWidth * sizeof(float))));
using FloatMask = decltype(Floats {} < Floats {});

// A float result below the smallest normal float becomes +0, so that the host never receives a denormal.
float narrowed(double sample) noexcept
{
    const auto narrow = static_cast<float>(sample);
    const bool subnormal = std::fabs(narrow) < std::numeric_limits<float>::min() && narrow != 0.0f;
    return subnormal ? 0.0f : narrow;
}

} // namespace

KORVO_WIDEST_SIMD void widenSamples(const float* in, double* out, int count) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    int i = 0;
    for (; i + kWidth <= count; i += kWidth)
    {
        Floats samples;
        std::memcpy(&samples, in + i, sizeof samples);
        const Doubles wide = __builtin_convertvector(samples, Doubles);
        std::memcpy(out + i, &wide, sizeof wide);
    }
    for (; i < count; ++i)
        out[i] = static_cast<double>(in[i]);
}

KORVO_WIDEST_SIMD void narrowSamples(const double* in, float* out, int count) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    int i = 0;
    for (; i + kWidth <= count; i += kWidth)
    {
        // narrowed() on every lane: the same rounding and the same test (a NaN is kept, a subnormal
        // becomes +0).
        Doubles samples;
        std::memcpy(&samples, in + i, sizeof samples);
        const Floats narrow = __builtin_convertvector(samples, Floats);
        const auto bits = reinterpret_cast<FloatMask>(narrow);
        const auto magnitude = reinterpret_cast<Floats>(bits & std::numeric_limits<int>::max()); // sign off
        const FloatMask subnormal = (magnitude < std::numeric_limits<float>::min()) & (narrow != 0.0f);
        const auto result = bits & ~subnormal;
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < count; ++i)
        out[i] = narrowed(in[i]);
}
} // namespace korvo
