#pragma once

namespace korvo
{
// Replaces each of `count` values x by std::pow(x, exponent), bit for bit: the tape stop's speeds must
// stay exactly those of the C library's pow, and this gives them four at a time where it can.
void exactPow(double* values, int count, double exponent) noexcept;

// Whether exactPow runs four lanes at a time on this machine (otherwise it calls the library's pow).
bool exactPowIsVectorised() noexcept;
} // namespace korvo
