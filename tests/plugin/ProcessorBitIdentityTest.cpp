// The processor's block processing against the literal one (the literal engine, one call per sample,
// parameters read for every sample): outputs in both precisions and the scope's history must be the same
// bit patterns while the parameters are automated between blocks.
#include "tests/plugin/ProcessorRig.h"
#include "tests/reference/LiteralBlockProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using korvo::reference::LiteralBlockProcessor;
using korvo::test::ProcessorRig;

namespace
{
// Compares by bit pattern rather than by value, so +0 and -0 count as different and a NaN matches
// a NaN with the same bits, which == would never report.
template <typename Sample>
auto bitsOf(Sample v)
{
    // An unsigned integer as wide as the sample, 64 bits for double and 32 for float; memcpy
    // copies the bytes without the aliasing problems of a pointer cast.
    std::conditional_t<sizeof(Sample) == 8, std::uint64_t, std::uint32_t> bits {};
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Every parameter a musician automates, set at random between blocks, and a host that gives its tempo
// only now and then (blocks without one keep the latest).
void automate(ProcessorRig& rig, std::mt19937& random)
{
    KorvoAudioProcessor& p = rig.processor;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // One draw picks the play-head case: at or below 0.1 there is no position, from 0.1 to 0.5 a
    // position without tempo, and at 0.5 or above a tempo from 60 to 260 bpm, which costs a second
    // draw.
    const float tempoDraw = unit(random);
    rig.playHead.hasPosition = tempoDraw > 0.1f;
    rig.playHead.bpm = tempoDraw < 0.5f ? std::optional<double>()
                                        : std::optional<double>(60.0 + 200.0 * static_cast<double>(unit(random)));
    const auto toggle = [&](juce::AudioParameterBool* parameter, float chanceOn)
    { parameter->setValueNotifyingHost(unit(random) < chanceOn ? 1.0f : 0.0f); };
    p.dbFilter->setValueNotifyingHost(unit(random));
    // A tenth of the time the drive is exactly 0; otherwise a second draw sets it, so zero drive
    // is tried as well.
    p.dbDistortion->setValueNotifyingHost(unit(random) < 0.1f ? 0.0f : unit(random));
    p.dbDelay->setValueNotifyingHost(unit(random));
    toggle(p.dbDistortionEnable, 0.8f);
    toggle(p.dbDistortionMode, 0.3f);
    toggle(p.dbFilterEnable, 0.8f);
    toggle(p.dbHPDelayLink, 0.3f);
    toggle(p.dbLPDelayLink, 0.3f);
    toggle(p.dbDelayEnable, 0.8f);
    toggle(p.dbDelayRev, 0.3f);
    toggle(p.dbDelayHalf, 0.2f);
    toggle(p.dbDelayDouble, 0.2f);
    for (auto* note :
         { p.dbDelayL1, p.dbDelayL2, p.dbDelayL3, p.dbDelayL4, p.dbDelayR1, p.dbDelayR2, p.dbDelayR3, p.dbDelayR4 })
        toggle(note, 0.3f);
}

struct Case
{
    const char* name;
    bool mono;
    bool automated;
};

// Feeds identical input to the rig and the literal processor, and stops this case at the first
// sample whose bits differ, naming its block, channel and sample.
template <typename Sample>
void expectSameAsLiteral(const Case& c)
{
    SCOPED_TRACE(c.name);
    // The rig announces 512-sample blocks while the literal processor is prepared for 1024, so the
    // 700-sample blocks below are larger than the rig was told to expect.
    ProcessorRig rig(48000.0, 512, c.mono);
    KorvoAudioProcessor& p = rig.processor;
    p.dbDistortion->setValueNotifyingHost(0.5f);
    p.dbFilter->setValueNotifyingHost(0.8f);
    p.dbDelay->setValueNotifyingHost(0.5f);
    LiteralBlockProcessor literal(p);
    literal.prepare(48000.0, 1024);

    std::mt19937 random(11);
    const int blockSizes[] = { 512, 1, 100, 700, 37, 512 };
    const int channels = c.mono ? 1 : 2;
    int t = 0;
    for (int block = 0; block < 120; ++block)
    {
        // Only multiples of 3 automate, and block % 6 is then 0 or 3, so automation always lands
        // just before a 512- or 700-sample block, starting at block 0.
        if (c.automated && block % 3 == 0)
            automate(rig, random);
        const int n = blockSizes[block % 6];
        juce::AudioBuffer<Sample> ours(channels, n), reference(channels, n);
        for (int i = 0; i < n; ++i, ++t)
            for (int ch = 0; ch < channels; ++ch)
            {
                // Peaks reach 1.7, above full scale, and t runs on across blocks so the signal has
                // no seams; the channel offset makes left and right differ.
                const double x = 1.4 * std::sin(0.0131 * t + ch) + 0.3 * std::sin(0.29 * t);
                ours.setSample(ch, i, static_cast<Sample>(x));
                reference.setSample(ch, i, static_cast<Sample>(x));
            }
        juce::MidiBuffer midi;
        p.processBlock(ours, midi);
        literal.process(reference);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(bitsOf(ours.getSample(ch, i)), bitsOf(reference.getSample(ch, i)))
                    << "block " << block << ", channel " << ch << ", sample " << i;
    }
    EXPECT_EQ(p.displayHistory.snapshot(), literal.displayHistory.snapshot());
}

const Case kCases[] = {
    { "stereo, every stage, steady", false, false },
    { "stereo, automated", false, true },
    { "mono, automated", true, true },
};
} // namespace

TEST(ProcessorBitIdentity, SinglePrecisionMatchesTheLiteralProcessing)
{
    for (const Case& c : kCases)
        expectSameAsLiteral<float>(c);
}

TEST(ProcessorBitIdentity, DoublePrecisionMatchesTheLiteralProcessing)
{
    for (const Case& c : kCases)
        expectSameAsLiteral<double>(c);
}
