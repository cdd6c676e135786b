// The engine against the literal engine it was optimised from: every output sample and every meter
// value must be the same bit pattern, through block processing and through single DoProcess calls,
// whatever the controls do from sample to sample.
#include "dsp/CDSP.h"
#include "tests/reference/LiteralCDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using korvo::reference::LiteralCDSP;

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t bitsOf(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

struct Frame
{
    double left, right;
};

// A stretch of processing with fixed rate, layout and block sizes; the engines are prepared again only
// where `prepare` says so, as a host does on a rate change.
struct Segment
{
    double sampleRate;
    bool mono;
    bool prepare;
    int samples;
    std::vector<int> blockSizes; // used in turn
};

struct Script
{
    std::string name;
    std::vector<Segment> segments;
    std::function<Frame(int)> input;
    // Controls of sample i; the generator is seeded the same way for every run.
    std::function<ChainControls(int, std::mt19937&)> controls;
    // Note values and tempo of block b.
    std::function<BlockSettings(int)> block;
};

struct Render
{
    std::vector<double> left, right, meter;
};

// One block of a script, in the buffers a renderer processes in place.
struct Block
{
    BlockSettings settings;
    std::vector<double> left, right; // in mono, right repeats left
    std::vector<ChainControls> controls;
    std::vector<double> meter;

    int size() const { return static_cast<int>(left.size()); }
};

// Walks a script block by block with a fresh engine, prepared where a segment asks for it, and collects
// what processBlock(engine, block) leaves in each block's buffers.
template <typename Engine, typename ProcessBlock>
Render render(const Script& script, ProcessBlock processBlock)
{
    Engine dsp;
    Render out;
    std::mt19937 random(7);
    int i = 0, blockIndex = 0;
    for (const Segment& segment : script.segments)
    {
        if (segment.prepare)
            dsp.prepare(segment.sampleRate);
        for (int done = 0, k = 0; done < segment.samples; ++k, ++blockIndex)
        {
            const int n = std::min(segment.blockSizes[static_cast<size_t>(k) % segment.blockSizes.size()],
                                   segment.samples - done);
            Block block { script.block(blockIndex), {}, {}, {}, std::vector<double>(static_cast<size_t>(n)) };
            block.settings.sampleRate = segment.sampleRate;
            block.settings.mono = segment.mono;
            for (int s = 0; s < n; ++s, ++i)
            {
                const Frame in = script.input(i);
                block.left.push_back(in.left);
                block.right.push_back(segment.mono ? in.left : in.right);
                block.controls.push_back(script.controls(i, random));
            }
            processBlock(dsp, block);
            out.left.insert(out.left.end(), block.left.begin(), block.left.end());
            out.right.insert(out.right.end(), block.right.begin(), block.right.end());
            out.meter.insert(out.meter.end(), block.meter.begin(), block.meter.end());
            done += n;
        }
    }
    return out;
}

// One DoProcess call per sample, as the processor first drove the engine.
const auto perSample = [](auto& dsp, Block& block)
{
    const BlockSettings& b = block.settings;
    const int n = block.size();
    dsp.startBlock();
    dsp.computeSendCoefficients(b.sampleRate, !b.mono);
    dsp.computeEqCoefficients(b.sampleRate);
    for (size_t s = 0; s < block.left.size(); ++s)
    {
        if (static_cast<int>(s) == n - 1)
            dsp.markBlockEnd();
        const ChainControls& c = block.controls[s];
        dsp.DoProcess(block.left[s], block.right[s], &block.left[s], &block.right[s], b.sampleRate, c.distortionOn,
                      c.distortionMode, c.distortionLevel, c.filterOn, c.filterLevel, c.highPassLink, c.lowPassLink,
                      c.delayOn, c.delayLevel, b.leftSixteenths, b.rightSixteenths, c.reverse, b.tempo, n, b.mono);
        block.meter[s] = dsp.outputMeter;
    }
};

// The engine's block processing, in place, with the right channel aliasing the left in mono.
const auto wholeBlock = [](CDSP& dsp, Block& block)
{
    double* right = block.settings.mono ? block.left.data() : block.right.data();
    dsp.processBlock(block.left.data(), right, block.controls.data(), block.size(), block.settings, block.meter.data());
};

void expectIdentical(const Render& expected, const Render& actual, const std::vector<Segment>& segments,
                     const std::string& how)
{
    ASSERT_EQ(expected.left.size(), actual.left.size());
    size_t i = 0;
    for (const Segment& segment : segments)
        for (int s = 0; s < segment.samples; ++s, ++i)
        {
            ASSERT_EQ(bitsOf(expected.left[i]), bitsOf(actual.left[i]))
                << how << ", left sample " << i << ": " << expected.left[i] << " vs " << actual.left[i];
            if (!segment.mono)
            {
                ASSERT_EQ(bitsOf(expected.right[i]), bitsOf(actual.right[i]))
                    << how << ", right sample " << i << ": " << expected.right[i] << " vs " << actual.right[i];
            }
            ASSERT_EQ(bitsOf(expected.meter[i]), bitsOf(actual.meter[i])) << how << ", meter at sample " << i;
        }
}

// Inputs.
Frame hot(int i)
{
    const double t = i;
    return { 1.5 * std::sin(0.0131 * t) + 0.2 * std::sin(0.31 * t),
             1.5 * std::sin(0.0119 * t) + 0.2 * std::sin(0.27 * t) };
}

// Slowly swings across the limiter's threshold (about 0.886) and the log10 guard below it.
Frame nearThreshold(int i)
{
    const double t = i;
    const double swing = 0.87 + 0.03 * std::sin(0.0007 * t);
    return { swing * std::sin(0.05 * t), swing * std::cos(0.043 * t) };
}

// Both channels above the knee and nearly alike: equal, closer than the limiter can tell apart by one
// log10, or just far enough apart.
Frame twinsNearThreshold(int i)
{
    static const double ratios[] = { 1.0, 1.0 + 1e-7, 1.0 - 1e-7, 1.0 + 1e-5, 1.0 - 1e-5, 1.0 + 2e-6 };
    const double left = nearThreshold(i).left;
    return { left, left * ratios[(i / 7) % 6] };
}

Frame hostile(int i)
{
    switch (i % 997)
    {
    case 10:
        return { std::nan(""), 0.5 };
    case 20:
        return { kInf, -kInf };
    case 30:
        return { 1e300, -1e300 };
    case 40:
        return { 4.9e-324, -2.2e-308 };
    case 50:
        return { -0.0, 0.0 };
    default:
        break;
    }
    // Stretches of silence let every state decay to its floor.
    if ((i / 4000) % 3 == 2)
        return { 0.0, 0.0 };
    return hot(i);
}

// Controls.
ChainControls everyStage()
{
    ChainControls c;
    c.distortionOn = c.filterOn = c.delayOn = true;
    c.distortionLevel = 0.5;
    c.filterLevel = 0.8;
    c.delayLevel = 0.5;
    return c;
}

// Every switch and level moves: most change rarely, the filter knob sweeps through low-pass, neutral and
// high-pass on every sample.
ChainControls restless(int i, std::mt19937& random, bool crush)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ChainControls c = everyStage();
    c.distortionMode = crush;
    c.filterLevel = 0.5 + 0.5 * std::sin(2.0 * kPi * i / 9000.0);
    c.distortionLevel = unit(random) < 0.01 ? 0.0 : 0.5 + 0.5 * std::sin(i / 3000.0);
    c.delayLevel = unit(random) < 0.5 ? 0.5 : 0.25;
    c.distortionOn = unit(random) < 0.98;
    c.filterOn = unit(random) < 0.97;
    c.delayOn = unit(random) < 0.9;
    c.highPassLink = (i / 5000) % 2 == 1;
    c.lowPassLink = (i / 7000) % 2 == 1;
    c.reverse = (i / 6000) % 2 == 1;
    return c;
}

BlockSettings steadyNotes(int)
{
    BlockSettings b;
    b.leftSixteenths = 3.0;
    b.rightSixteenths = 4.0;
    return b;
}

// Note values and tempo change every few blocks, so both delay taps keep cross-fading.
BlockSettings wanderingNotes(int block)
{
    static const double sixteenths[] = { 1.0, 2.0, 3.0, 4.0, 8.0, 0.5, 0.0 };
    BlockSettings b;
    b.leftSixteenths = sixteenths[(block / 3) % 7];
    b.rightSixteenths = sixteenths[(block / 5) % 7];
    b.tempo = (block / 4) % 2 == 0 ? 120.0 : 173.5;
    return b;
}

const std::vector<int> kHostBlock { 512 };
const std::vector<int> kOddBlocks { 1, 7, 64, 513, 2, 300, 128 };

std::vector<Script> scripts()
{
    const auto steady = [](int, std::mt19937&) { return everyStage(); };
    const auto restlessShaper = [](int i, std::mt19937& r) { return restless(i, r, false); };
    const auto restlessCrusher = [](int i, std::mt19937& r) { return restless(i, r, true); };
    const auto limiterOnly = [](int, std::mt19937&) { return ChainControls {}; };
    const auto slowTempo = [](int block)
    {
        BlockSettings b = steadyNotes(block);
        b.tempo = block < 20 ? 1.0 : 0.25;
        return b;
    };

    return {
        { "every stage on a hot input", { { 48000.0, false, true, 96000, kHostBlock } }, hot, steady, steadyNotes },
        { "knobs and switches moving every sample",
          { { 48000.0, false, true, 96000, kOddBlocks } },
          hot,
          restlessShaper,
          wanderingNotes },
        { "bit-crusher with moving level",
          { { 44100.0, false, true, 60000, kOddBlocks } },
          hot,
          restlessCrusher,
          wanderingNotes },
        { "mono, then stereo, then mono",
          { { 48000.0, true, true, 30000, kHostBlock },
            { 48000.0, false, false, 30000, kOddBlocks },
            { 48000.0, true, false, 30000, kOddBlocks } },
          hot,
          restlessShaper,
          wanderingNotes },
        { "rate changes with and without preparation",
          { { 44100.0, false, true, 20000, kHostBlock },
            { 96000.0, false, true, 20000, kOddBlocks },
            { 22050.0, false, false, 20000, kOddBlocks } },
          hot,
          restlessShaper,
          wanderingNotes },
        { "non-finite, huge, subnormal input and silence",
          { { 48000.0, false, true, 40000, kOddBlocks } },
          hostile,
          restlessShaper,
          wanderingNotes },
        { "limiter alone around its threshold",
          { { 48000.0, false, true, 60000, kHostBlock }, { 48000.0, true, false, 20000, kOddBlocks } },
          nearThreshold,
          limiterOnly,
          steadyNotes },
        { "limiter on nearly equal channels around its threshold",
          { { 48000.0, false, true, 60000, kHostBlock } },
          twinsNearThreshold,
          limiterOnly,
          steadyNotes },
        { "steady notes past the buffer's end, reversed in stretches, signal from the first sample",
          { { 8000.0, false, true, 70000, kHostBlock }, { 8000.0, false, false, 70000, kOddBlocks } },
          [](int i) { return hot(i + 1000); },
          [](int i, std::mt19937&)
          {
              ChainControls c = everyStage();
              c.reverse = (i / 5000) % 2 == 1;
              return c;
          },
          steadyNotes },
        { "tempo so slow that the lengths reach the buffer's end",
          { { 8000.0, false, true, 40000, kHostBlock } },
          hot,
          steady,
          slowTempo },
    };
}
} // namespace

TEST(BitIdentity, EngineMatchesTheLiteralEngineBitForBit)
{
    for (const Script& script : scripts())
    {
        SCOPED_TRACE(script.name);
        const Render literal = render<LiteralCDSP>(script, perSample);
        expectIdentical(literal, render<CDSP>(script, wholeBlock), script.segments, "processBlock");
        expectIdentical(literal, render<CDSP>(script, perSample), script.segments, "DoProcess");
    }
}
