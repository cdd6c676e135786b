#pragma once

namespace korvo
{
// Replaces each of `count` values by std::exp of it, bit for bit: the limiter's gains must stay exactly those
// of the C library's exp, and this gives them four at a time where it can.
void exactExp(double* values, int count) noexcept;

// Whether exactExp runs four lanes at a time on this machine (otherwise it calls the library's exp).
bool exactExpIsVectorised() noexcept;
} // namespace korvo
