/*
 * Builds a processor whose update check points at an address that refuses at once, optionally
 * switches both buses to mono, installs the fake play head and prepares it as a host would. The
 * process overloads wrap the caller's two vectors in an audio buffer without copying, so
 * processBlock writes its output straight back into them.
 */
#include "tests/plugin/ProcessorRig.h"

namespace korvo::test
{
namespace
{
// Nothing listens there: the update check fails at once and never leaves the machine.
juce::URL unreachableUpdateServer()
{
    return juce::URL("http://127.0.0.1:9/korvo_update.php");
}

template <typename Sample>
void processInPlace(KorvoAudioProcessor& processor, bool mono, std::vector<Sample>& left, std::vector<Sample>& right)
{
    const int n = static_cast<int>(left.size());
    Sample* channels[2] = { left.data(), right.data() };
    // In mono only the first channel pointer is used, so right stays untouched.
    juce::AudioBuffer<Sample> buffer(channels, mono ? 1 : 2, n);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}
} // namespace

ProcessorRig::ProcessorRig(double sampleRate, int blockSize, bool mono)
    : processor(unreachableUpdateServer()), isMono(mono)
{
    if (mono)
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference(0) = juce::AudioChannelSet::mono();
        layout.outputBuses.getReference(0) = juce::AudioChannelSet::mono();
        processor.setBusesLayout(layout);
    }
    processor.setPlayHead(&playHead);
    prepare(sampleRate, blockSize);
}

void ProcessorRig::prepare(double sampleRate, int blockSize)
{
    // The rate and block size are set before prepareToPlay so the processor reports the new values
    // while it prepares.
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
}

void ProcessorRig::set(juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValueNotifyingHost(value);
}

void ProcessorRig::process(std::vector<double>& left, std::vector<double>& right)
{
    processInPlace(processor, isMono, left, right);
}

void ProcessorRig::process(std::vector<float>& left, std::vector<float>& right)
{
    processInPlace(processor, isMono, left, right);
}
} // namespace korvo::test
