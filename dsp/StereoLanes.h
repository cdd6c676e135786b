#pragma once

#include <cfloat>

#if !defined(__GNUC__)
#error "The engine's two-lane arithmetic needs the GCC or Clang vector extensions."
#endif

// SSE2 intrinsics on x86 (unless KORVO_GENERIC_LANES asks for the portable code, so that it is built and
// tested there too); the compiler's vector extensions everywhere else, aarch64 included.
#if defined(__SSE2__) && !defined(KORVO_GENERIC_LANES)
#define KORVO_SSE2_LANES 1
#include <emmintrin.h>
#endif

namespace korvo
{
// The left and the right channel in the two lanes of one SIMD register. Each operator is the IEEE
// operation of the scalar code on each lane, so a stage run on both lanes at once gives exactly the
// results of running it on each channel in turn.
using Lanes = double __attribute__((vector_size(16)));

inline Lanes both(double value) noexcept
{
    return Lanes { value, value };
}

#if defined(KORVO_SSE2_LANES)
// Masks stay in the floating-point domain: SSE2 has no 64-bit integer compare, and integer masks would
// make the compiler split every select into scalar code.
using LaneMask = Lanes;

inline LaneMask inRange(Lanes v, double low, double high) noexcept
{
    return _mm_and_pd(_mm_cmpge_pd(v, both(low)), _mm_cmple_pd(v, both(high)));
}

inline LaneMask atMost(Lanes v, double high) noexcept
{
    return _mm_cmple_pd(v, both(high));
}

inline Lanes keepWhere(LaneMask condition, Lanes v) noexcept
{
    return _mm_and_pd(condition, v);
}

inline Lanes magnitude(Lanes v) noexcept
{
    return _mm_andnot_pd(both(-0.0), v);
}

// a < b ? a : b on each lane, and a > b ? a : b.
inline Lanes lesserOf(Lanes a, Lanes b) noexcept
{
    return _mm_min_pd(a, b);
}

inline Lanes greaterOf(Lanes a, Lanes b) noexcept
{
    return _mm_max_pd(a, b);
}
#else
using LaneMask = decltype(Lanes {} < Lanes {});

inline LaneMask inRange(Lanes v, double low, double high) noexcept
{
    return (v >= both(low)) & (v <= both(high));
}

inline LaneMask atMost(Lanes v, double high) noexcept
{
    return v <= both(high);
}

inline Lanes keepWhere(LaneMask condition, Lanes v) noexcept
{
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & condition);
}

inline Lanes select(LaneMask condition, Lanes ifTrue, Lanes ifFalse) noexcept
{
    return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(ifTrue) & condition) |
                                   (reinterpret_cast<LaneMask>(ifFalse) & ~condition));
}

inline Lanes magnitude(Lanes v) noexcept
{
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & ~reinterpret_cast<LaneMask>(both(-0.0)));
}

inline Lanes lesserOf(Lanes a, Lanes b) noexcept
{
    return select(a < b, a, b);
}

inline Lanes greaterOf(Lanes a, Lanes b) noexcept
{
    return select(a > b, a, b);
}
#endif

// flush() on both lanes: a lane that is not a normal number (zero, subnormal, infinite, NaN) becomes +0.
inline Lanes flushLanes(Lanes v) noexcept
{
    return keepWhere(inRange(magnitude(v), DBL_MIN, DBL_MAX), v);
}

// A lane that is infinite or NaN becomes +0; finite values pass unchanged.
inline Lanes finiteOrZeroLanes(Lanes v) noexcept
{
    return keepWhere(atMost(magnitude(v), DBL_MAX), v);
}

inline Lanes loadLanes(const double (&perChannel)[2]) noexcept
{
    return Lanes { perChannel[0], perChannel[1] };
}

inline void storeLanes(Lanes v, double (&perChannel)[2]) noexcept
{
    perChannel[0] = v[0];
    perChannel[1] = v[1];
}
} // namespace korvo
