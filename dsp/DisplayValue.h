#pragma once

#include <cmath>

namespace korvo
{
// Maps a signal value to the scope's 0..1 scale: silence at 0.5, full scale at 0 or 1, with a square-root
// curve so that quiet passages still show.
inline double displayValue(double m) noexcept
{
    if (std::fabs(m) > 1.0)
        m = m > 0.0 ? 1.0 : -1.0;
    if (m != 0.0)
        m = (m > 0.0 ? 1.0 : -1.0) * std::sqrt(std::fabs(m));
    return 0.5 * m + 0.5;
}
} // namespace korvo
