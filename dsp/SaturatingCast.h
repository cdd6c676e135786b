#pragma once

#include <cmath>
#include <limits>

namespace korvo
{
// Truncates toward zero like a plain cast, but saturates at the integer type's limits (and reads NaN as
// 0) instead of invoking undefined behaviour: extreme tempi or samples can never break a length or the
// quantiser. Every value inside the type's range converts exactly as static_cast would.
template <typename Int>
Int saturatingTruncate(double value) noexcept
{
    if (std::isnan(value))
        return 0;
    constexpr auto lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    // max() + 1 is a power of two and therefore exact as a double.
    constexpr auto beyondMax = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (value <= lowest)
        return std::numeric_limits<Int>::lowest();
    if (value >= beyondMax)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}
} // namespace korvo
