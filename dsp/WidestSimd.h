#pragma once

// Marks a hot loop to be compiled once more for AVX and once for AVX-512 (x86-64-v4), the widest version
// the processor has being picked when the plug-in loads. Three-operand instructions spare the loops most
// of their register copies, and AVX-512's 32 registers most of their spills; the arithmetic is the same
// IEEE operations either way (and floating-point contraction is off), so every version gives the same bits.
//
// Every function so marked opens with KORVO_LEAVES_WIDE_REGISTERS_CLEAN. Code that has used 256-bit
// registers owes its caller a vzeroupper, and g++ 12 has been seen to miss it (in AVX-512 code); on Intel
// processors every legacy SSE instruction after that runs many times slower until something clears the
// state: libm's log10 in the limiter, the rest of the block, the host's own code.
//
// The clones need the C library's indirect functions (ifuncs), which glibc has on x86-64; anywhere else,
// and with KORVO_GENERIC_LANES, each loop is compiled once for the target's baseline.
#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && !defined(__clang__) &&                           \
    !defined(KORVO_GENERIC_LANES)
#define KORVO_WIDEST_SIMD __attribute__((target_clones("arch=x86-64-v4", "avx", "default")))
#define KORVO_LEAVES_WIDE_REGISTERS_CLEAN const korvo::WideRegistersClearedOnExit clearedOnExit

namespace korvo
{
struct WideRegistersClearedOnExit
{
    WideRegistersClearedOnExit() = default;
    WideRegistersClearedOnExit(const WideRegistersClearedOnExit&) = delete;
    WideRegistersClearedOnExit& operator=(const WideRegistersClearedOnExit&) = delete;

    ~WideRegistersClearedOnExit()
    {
        // The clobbers tell the compiler that no value survives in these registers.
        if (__builtin_cpu_supports("avx"))
            asm volatile("vzeroupper" ::
                             : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
                               "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
    }
};
} // namespace korvo
#else
#define KORVO_WIDEST_SIMD
#define KORVO_LEAVES_WIDE_REGISTERS_CLEAN static_cast<void>(0)
#endif
