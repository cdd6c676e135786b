#pragma once

#include "dsp/StereoLanes.h"

#include <cfloat>

namespace korvo
{
// Two stereo pairs side by side in one 256-bit vector: the lanes of two stages that work on different
// samples in the same turn of a pipelined loop, so that one wide operation serves both (two 128-bit
// operations where the processor has no AVX). Each operator is still the IEEE operation of the scalar
// code on each lane.
//
// A 32-byte vector is passed in registers by AVX code and in memory by code without AVX, and a hot loop
// is compiled both ways (see WidestSimd.h), so paired lanes only ever cross a function boundary by
// reference.
using PairedLanes = double __attribute__((vector_size(32)));

inline void setPair(PairedLanes& pair, Lanes low, Lanes high) noexcept
{
    pair = __builtin_shufflevector(low, high, 0, 1, 2, 3);
}

inline Lanes lowOf(const PairedLanes& pair) noexcept
{
    return __builtin_shufflevector(pair, pair, 0, 1);
}

inline Lanes highOf(const PairedLanes& pair) noexcept
{
    return __builtin_shufflevector(pair, pair, 2, 3);
}

enum class Half
{
    low,
    high
};

template <Half H>
inline Lanes halfOf(const PairedLanes& pair) noexcept
{
    return H == Half::low ? lowOf(pair) : highOf(pair);
}

// Replaces one half of `pair`, keeping the other.
template <Half H>
inline void setHalf(PairedLanes& pair, Lanes lanes) noexcept
{
    if constexpr (H == Half::low)
        setPair(pair, lanes, highOf(pair));
    else
        setPair(pair, lowOf(pair), lanes);
}

// flushLanes() on all four lanes: a lane that is not a normal number becomes +0.
inline void flushPair(PairedLanes& pair) noexcept
{
    using Mask = decltype(pair < pair);
    const auto bits = reinterpret_cast<Mask>(pair);
    const PairedLanes signBit { -0.0, -0.0, -0.0, -0.0 };
    const auto magnitude = reinterpret_cast<PairedLanes>(bits & ~reinterpret_cast<Mask>(signBit));
    const PairedLanes smallest { DBL_MIN, DBL_MIN, DBL_MIN, DBL_MIN }, largest { DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX };
    const Mask normal = (magnitude >= smallest) & (magnitude <= largest);
    pair = reinterpret_cast<PairedLanes>(normal & bits);
}
} // namespace korvo
