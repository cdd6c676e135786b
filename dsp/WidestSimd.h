#pragma once

// Marks a hot loop to be compiled once more for each wider instruction set, the widest one the processor
// has being picked when the plug-in loads. More registers and three-operand instructions spare the
// loops most of their copies and spills; the arithmetic is the same IEEE operations either way (and
// floating-point contraction is off), so every version gives the same bits.
//
// Every function so marked opens with KORVO_LEAVES_WIDE_REGISTERS_CLEAN: g++ 12 can return from an
// AVX-512 version with the upper half of a 256-bit register still set (it misses the vzeroupper owed to
// the caller). On Intel processors every legacy SSE instruction then runs many times slower until
// something clears that state: libm's log10 in the limiter, the rest of the block, the host's own code.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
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
