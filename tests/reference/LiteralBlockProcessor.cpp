/*
 * Runs the reference engine over a host block, one DoProcess call per sample. It reads every
 * switch and level from the source processor's parameters for each sample. Float blocks are
 * widened into a preallocated double scratch buffer, processed in place, then narrowed back with
 * subnormals flushed to zero. prepare must run before process.
 */
#include "tests/reference/LiteralBlockProcessor.h"

#include "dsp/DisplayValue.h"

#include <algorithm>
#include <cmath>

namespace korvo::reference
{
namespace
{
juce::Optional<double> tempoOf(const KorvoAudioProcessor& processor)
{
    // Empty when there is no play head, no position, or no tempo in the position.
    if (auto* head = processor.getPlayHead())
        if (const auto position = head->getPosition())
            return position->getBpm();
    return {};
}

double sixteenths(bool v1, bool v2, bool v3, bool v4)
{
    // The highest switched-on length wins: with 1 and 3 on, the result is 3 sixteenths.
    return v4 ? 4.0 : v3 ? 3.0 : v2 ? 2.0 : v1 ? 1.0 : 0.0;
}
} // namespace

void LiteralBlockProcessor::prepare(double sampleRate, int maximumBlockSize)
{
    rate = sampleRate;
    dsp.prepare(sampleRate);
    scratch.setSize(2, std::max(1, maximumBlockSize));
}

void LiteralBlockProcessor::process(juce::AudioBuffer<float>& buffer)
{
    const int channels = buffer.getNumChannels();
    const int samples = buffer.getNumSamples();
    // Borrows scratch's memory, so the host block must fit in two channels of the size given to
    // prepare.
    juce::AudioBuffer<double> block(scratch.getArrayOfWritePointers(), channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            block.setSample(c, i, static_cast<double>(buffer.getSample(c, i)));

    process(block);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
        {
            const auto sample = static_cast<float>(block.getSample(c, i));
            buffer.setSample(c, i, std::fpclassify(sample) == FP_SUBNORMAL ? 0.0f : sample);
        }
}

void LiteralBlockProcessor::process(juce::AudioBuffer<double>& buffer)
{
    const KorvoAudioProcessor& p = processor;
    const int n = buffer.getNumSamples();
    const int inputs = p.getTotalNumInputChannels();
    const int outputs = p.getTotalNumOutputChannels();
    // Output channels with no matching input are silenced before anything else.
    for (int channel = inputs; channel < outputs && channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, n);

    const bool mono = inputs < 2 || outputs < 2;
    double* left = buffer.getWritePointer(0);
    // With fewer than two inputs or outputs, both pointers name channel 0 and the engine writes
    // only the left result.
    double* right = mono ? left : buffer.getWritePointer(1);
    if (const auto carried = tempoOf(p))
        lastTempo = *carried;
    // A disabled effect leaves the block as it is, but the tempo above is still remembered.
    if (!p.dbEnable->get())
        return;

    double left16 = sixteenths(p.dbDelayL1->get(), p.dbDelayL2->get(), p.dbDelayL3->get(), p.dbDelayL4->get());
    double right16 = sixteenths(p.dbDelayR1->get(), p.dbDelayR2->get(), p.dbDelayR3->get(), p.dbDelayR4->get());
    // Double takes precedence over half: 3 sixteenths become 6 even if half is also on.
    if (p.dbDelayDouble->get())
    {
        left16 *= 2.0;
        right16 *= 2.0;
    }
    else if (p.dbDelayHalf->get())
    {
        left16 /= 2.0;
        right16 /= 2.0;
    }

    // A zero tempo becomes 1 bpm, so a sixteenth lasts 15000 ms and the delay length clamps to the
    // buffer length rather than dividing by zero.
    const double engineTempo = lastTempo > 0.0 ? lastTempo : 1.0;

    dsp.startBlock();
    dsp.computeSendCoefficients(rate, !mono);
    dsp.computeEqCoefficients(rate);
    for (int i = 0; i < n; ++i)
    {
        // Flagged before the last call so the delay line commits length changes on the block's
        // final sample.
        if (i == n - 1)
            dsp.markBlockEnd();
        dsp.DoProcess(left[i], right[i], &left[i], &right[i], rate, p.dbDistortionEnable->get(),
                      p.dbDistortionMode->get(), static_cast<double>(p.dbDistortion->get()), p.dbFilterEnable->get(),
                      static_cast<double>(p.dbFilter->get()), p.dbHPDelayLink->get(), p.dbLPDelayLink->get(),
                      p.dbDelayEnable->get(), static_cast<double>(p.dbDelay->get()), left16, right16,
                      p.dbDelayRev->get(), engineTempo, n, mono);
        // One display entry per sample, capped at 1.
        displayHistory.push(std::min(1.0, korvo::displayValue(dsp.outputMeter)));
    }
}
} // namespace korvo::reference
