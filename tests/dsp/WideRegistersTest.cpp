// The engine as the plug-in ships it (optimised) must hand the processor back with the upper halves of
// the vector registers cleared. Left set, every legacy SSE instruction that follows, in libm, in the rest
// of the block and in the host, runs many times slower on Intel processors. Built against an optimised
// copy of the engine in every configuration, since what is left set depends on the optimiser's code.
#include "dsp/CDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace
{
#if defined(__x86_64__) && defined(__GNUC__)
// The register states the processor counts as in use (XGETBV with ECX = 1), where it can tell.
std::optional<unsigned> registerStatesInUse()
{
    if (!__builtin_cpu_supports("avx"))
        return std::nullopt;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) == 0 || (eax & (1u << 2)) == 0)
        return std::nullopt;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return low;
}

void clearUpperHalves()
{
    asm volatile("vzeroupper" ::
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
                       "xmm12", "xmm13", "xmm14", "xmm15");
}
#else
std::optional<unsigned> registerStatesInUse()
{
    return std::nullopt;
}

void clearUpperHalves() {}
#endif

// The upper 128 bits of ymm0-15 and the upper 256 bits of zmm0-15.
constexpr unsigned kUpperHalves = (1u << 2) | (1u << 6);

struct Case
{
    std::string name;
    ChainControls controls;
    bool mono;
    double rightSixteenthsLater; // the note value the right side moves to in the second block
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

ChainControls everyStage(bool crusher, bool reverse)
{
    ChainControls c;
    c.distortionOn = true;
    c.distortionMode = crusher;
    c.distortionLevel = 0.5;
    c.filterOn = true;
    c.filterLevel = 0.8;
    c.delayOn = true;
    c.delayLevel = 0.5;
    c.highPassLink = true;
    c.reverse = reverse;
    return c;
}

class WideRegisters : public testing::TestWithParam<Case>
{
};

TEST_P(WideRegisters, EngineReturnsWithTheUpperHalvesCleared)
{
    if (!registerStatesInUse())
        GTEST_SKIP() << "this processor does not report its register states";
    const Case& c = GetParam();
    CDSP dsp;
    dsp.prepare(48000.0);
    constexpr int kBlock = 512;
    const std::vector<ChainControls> controls(kBlock, c.controls);
    std::vector<double> left(kBlock), right(kBlock), meter(kBlock);

    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            const double t = block * kBlock + i;
            left[static_cast<size_t>(i)] = 1.5 * std::sin(0.0131 * t);
            right[static_cast<size_t>(i)] = 1.5 * std::sin(0.0119 * t);
        }
        const BlockSettings settings { 48000.0, 3.0, block < 2 ? 4.0 : c.rightSixteenthsLater, 120.0, c.mono };

        clearUpperHalves();
        ASSERT_EQ(*registerStatesInUse() & kUpperHalves, 0u) << "not cleared before the block";
        dsp.processBlock(left.data(), right.data(), controls.data(), kBlock, settings, meter.data());
        EXPECT_EQ(*registerStatesInUse() & kUpperHalves, 0u) << "after block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, WideRegisters,
                         testing::Values(Case { "Waveshaper", everyStage(false, false), false, 4.0 },
                                         Case { "Crusher", everyStage(true, false), false, 4.0 },
                                         Case { "ReversedEchoes", everyStage(false, true), false, 4.0 },
                                         Case { "NoteValueChange", everyStage(false, false), false, 6.0 },
                                         Case { "Mono", everyStage(false, false), true, 4.0 }),
                         [](const testing::TestParamInfo<Case>& param) { return param.param.name; });
} // namespace
