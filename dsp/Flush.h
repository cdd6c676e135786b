#pragma once

#include <cmath>

namespace korvo
{
// Replaces a value that is not a normal floating-point number (zero, subnormal, infinite, NaN) by 0,
// so that denormals never slow the filters down and a non-finite sample never circulates in state.
inline double flush(double value) noexcept
{
    return std::isnormal(value) ? value : 0.0;
}
} // namespace korvo
