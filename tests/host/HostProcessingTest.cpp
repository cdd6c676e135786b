/*
 * Runs the loaded plug-in the way a host would. With the master Enable off, one block must come
 * back bit for bit, in both float and double precision. With a fixed-tempo playhead and the
 * longest echo settings, an impulse is fed in, and the output around the reported tail length is
 * measured for the echoes' decay.
 */
#include "plugin/ParameterTable.h"
#include "tests/host/HostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
template <typename Sample>
juce::AudioBuffer<Sample> testSignal(int channels, int samples)
{
    juce::AudioBuffer<Sample> buffer(channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(c, i, static_cast<Sample>(0.5 * std::sin(0.05 * i + c)));
    return buffer;
}

// With the master switch off the host hears its own signal back, sample for sample.
template <typename Sample>
void expectPassThrough(juce::AudioProcessor::ProcessingPrecision precision)
{
    auto plugin = korvo::test::loadKorvo();
    ASSERT_NE(plugin, nullptr);
    // Checked for both precisions, so the float run also confirms that double support is declared.
    ASSERT_TRUE(plugin->supportsDoublePrecisionProcessing());

    // Precision and the Enable switch are set before prepareToPlay, so the instance is prepared in
    // that state.
    plugin->setProcessingPrecision(precision);
    plugin->getParameters()[0]->setValueNotifyingHost(0.0f); // "Enable"
    plugin->prepareToPlay(44100.0, 256);

    const auto input = testSignal<Sample>(2, 256);
    // Processing works in place, so the copy keeps the original input for comparison.
    auto buffer = input;
    juce::MidiBuffer midi;
    plugin->processBlock(buffer, midi);
    plugin->releaseResources();

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(buffer.getSample(c, i), input.getSample(c, i)) << "channel " << c << " sample " << i;
}
} // namespace

TEST(HostProcessing, SinglePrecisionBlockPassesThroughWhenDisabled)
{
    expectPassThrough<float>(juce::AudioProcessor::singlePrecision);
}

TEST(HostProcessing, DoublePrecisionBlockPassesThroughWhenDisabled)
{
    expectPassThrough<double>(juce::AudioProcessor::doublePrecision);
}

namespace
{
// A host's transport at a fixed tempo.
struct FixedTempo : juce::AudioPlayHead
{
    double bpm;
    explicit FixedTempo(double b) : bpm(b) {}
    // Reports only tempo and playing state; no position or time signature is set.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setBpm(bpm);
        position.setIsPlaying(true);
        return position;
    }
};
} // namespace

// The longest echo chain: the most feedback and the longest repeat (a 1/4 note doubled, at a tempo that
// makes it just shorter than the line). An impulse's echoes must have fallen below -120 dBFS where the
// reported tail ends, and still be heard well before it.
TEST(HostProcessing, ReportedTailCoversTheLongestEchoChain)
{
    constexpr double rate = 22050.0;
    constexpr int block = 2048;
    auto plugin = korvo::test::loadKorvo(rate, block);
    ASSERT_NE(plugin, nullptr);
    const double tail = plugin->getTailLengthSeconds();
    EXPECT_GT(tail, 0.0);

    // At 30.01 BPM a quarter note lasts 60/30.01 ≈ 1.9993 s, and doubled ≈ 3.9987 s, about one
    // repeat every 4 s.
    FixedTempo tempo(30.01);
    plugin->setPlayHead(&tempo);
    // Each call finds the parameter's list position from its ID through parameterIndex and sets it
    // as a host would. All four are set before prepareToPlay.
    const auto set = [&](const char* id, float value)
    { plugin->getParameters()[korvo::parameterIndex(id)]->setValueNotifyingHost(value); };
    set("dbDelay", 1.0f);
    set("dbDelayL3", 0.0f);
    set("dbDelayL4", 1.0f);
    set("dbDelayDouble", 1.0f);
    plugin->prepareToPlay(rate, block);

    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    // For example, a 120 s tail at 22050 Hz ends at sample 2,646,000, and the check runs 176,400
    // samples (8 s) past it.
    const auto tailEnd = static_cast<juce::int64>(tail * rate);
    const auto checkedUntil = tailEnd + static_cast<juce::int64>(8.0 * rate); // two more repeats
    double loudestAfterTail = 0.0, loudestInLastHalf = 0.0;
    // Whole blocks are processed, so the last block can go past checkedUntil; those extra samples
    // still count as after the tail.
    for (juce::int64 start = 0; start < checkedUntil; start += block)
    {
        // Cleared every block because processing is in place; otherwise the last block's output
        // would be fed back in as input.
        buffer.clear();
        // The impulse is a single full-scale sample on both channels at the very start.
        if (start == 0)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, 0, 1.0f);
        plugin->processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
            {
                const double level = std::abs(static_cast<double>(buffer.getSample(c, i)));
                // Samples before half the tail are ignored. Samples in its second half feed
                // loudestInLastHalf, and samples from tailEnd on feed loudestAfterTail.
                if (start + i >= tailEnd)
                    loudestAfterTail = std::max(loudestAfterTail, level);
                else if (start + i >= tailEnd / 2)
                    loudestInLastHalf = std::max(loudestInLastHalf, level);
            }
    }
    plugin->releaseResources();
    // The playhead is detached before tempo goes out of scope, since tempo is declared after
    // plugin and is destroyed first.
    plugin->setPlayHead(nullptr);

    // 1.0e-6 is -120 dBFS. The check below needs at least 1.0e-5, or -100 dBFS, in the second half
    // of the tail.
    EXPECT_LT(loudestAfterTail, 1.0e-6) << "echoes beyond the tail of " << tail << " s";
    EXPECT_GT(loudestInLastHalf, 1.0e-5) << "the echoes ring on through the tail";
}
