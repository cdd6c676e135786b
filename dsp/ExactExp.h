#pragma once

namespace korvo
{
// out[i] = std::exp(in[i]) for i in [0, count), bit for bit: the limiter's gains must stay exactly those
// of the C library's exp, and this gives them four at a time where it can. `in` and `out` may be the
// same array.
void exactExp(const double* in, double* out, int count) noexcept;

// Whether exactExp runs four lanes at a time on this machine (otherwise it calls the library's exp).
bool exactExpIsVectorised() noexcept;
} // namespace korvo
