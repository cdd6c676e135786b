#include "dsp/SampleConversion.h"

#include "dsp/WidestSimd.h"

#include <cmath>
#include <limits>

namespace korvo
{
// Both loops are compiled for the widest vectors the processor has: at 512 samples a block they are
// a good part of what a float host's call costs beyond the engine itself.
KORVO_WIDEST_SIMD void widenSamples(const float* in, double* out, int count) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<double>(in[i]);
}

KORVO_WIDEST_SIMD void narrowSamples(const double* in, float* out, int count) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    for (int i = 0; i < count; ++i)
    {
        const auto sample = static_cast<float>(in[i]);
        const bool subnormal = std::fabs(sample) < std::numeric_limits<float>::min() && sample != 0.0f;
        out[i] = subnormal ? 0.0f : sample;
    }
}
} // namespace korvo
