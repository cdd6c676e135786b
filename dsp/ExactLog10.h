#pragma once

namespace korvo
{
// Replaces each of `count` values by std::log10 of it, bit for bit: the limiter's levels must stay exactly those
// of the C library's log10, and this gives them four at a time where it can.
void exactLog10(double* values, int count) noexcept;

// Whether exactLog10 runs four lanes at a time on this machine (otherwise it calls the library's log10).
bool exactLog10IsVectorised() noexcept;
} // namespace korvo
