#pragma once

// Marks a hot loop to be compiled once more for each wider instruction set, the widest one the processor
// has being picked when the plug-in loads. More registers and three-operand instructions spare the
// loops most of their copies and spills; the arithmetic is the same IEEE operations either way (and
// floating-point contraction is off), so every version gives the same bits.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define KORVO_WIDEST_SIMD __attribute__((target_clones("arch=x86-64-v4", "avx", "default")))
#else
#define KORVO_WIDEST_SIMD
#endif
