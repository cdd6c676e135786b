#pragma once

namespace korvo
{
// The engine works in double precision; a host that hands over float samples gets them widened on the
// way in and rounded on the way out.
void widenSamples(const float* in, double* out, int count) noexcept;

// Rounds to float. The tail of a decaying echo can fall below float's normal range, and a subnormal handed
// to the host would slow down everything after the plug-in, so those become 0 (below -750 dB).
void narrowSamples(const double* in, float* out, int count) noexcept;
} // namespace korvo
