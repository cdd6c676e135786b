#include "tests/host/HostFixture.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(plugin->supportsDoublePrecisionProcessing());

    plugin->setProcessingPrecision(precision);
    plugin->getParameters()[0]->setValueNotifyingHost(0.0f); // "Enable"
    plugin->prepareToPlay(44100.0, 256);

    const auto input = testSignal<Sample>(2, 256);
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
