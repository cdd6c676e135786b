/*
 * Builds a stereo processing chain from JUCE dsp parts and runs buffers through it in place.
 * prepare must be called before process, because it sets every filter's coefficients for the
 * sample rate and sizes the delay line and both scratch buffers. process then shapes and mixes the
 * signal, filters it, adds echoes of a high-passed copy and finally limits the whole buffer, in
 * that order.
 */
#include "bench/JuceDspChain.h"

namespace
{
// Drive of 8.5 (level 0.5), a clip at the reciprocal and a soft curve, as in Korvo's waveshaper.
template <typename Sample>
Sample shape(Sample x)
{
    constexpr Sample gain = 8.5;
    const Sample y = juce::jlimit(Sample(-1) / gain, Sample(1) / gain, gain * x);
    // Input beyond ±1/8.5 is clipped, so the output magnitude never exceeds about 0.22; for
    // example, x = 0.05 gives 0.425, which clips to 0.1176, and then (1 − 0.0588) × 0.2353 ≈
    // 0.221.
    return (Sample(1) - Sample(0.5) * std::abs(y)) * Sample(2) * y;
}
} // namespace

template <typename Sample>
void JuceDspChain<Sample>::prepare(double sampleRate, int maximumBlockSize)
{
    using Coefficients = juce::dsp::IIR::Coefficients<Sample>;
    // The spec says two channels, so each ProcessorDuplicator runs one IIR filter per channel, and
    // all of them share the coefficients written into its state below.
    const juce::dsp::ProcessSpec setup { sampleRate, static_cast<juce::uint32>(maximumBlockSize), 2 };

    *preShaper.state =
        *Coefficients::makePeakFilter(sampleRate, 45.0, Sample(0.9756759), juce::Decibels::decibelsToGain(Sample(-16)));
    *postShaperBoost.state =
        *Coefficients::makePeakFilter(sampleRate, 45.0, Sample(6.156099), juce::Decibels::decibelsToGain(Sample(11)));
    *postShaperCut.state = *Coefficients::makePeakFilter(sampleRate, 3500.0, Sample(0.6146233),
                                                         juce::Decibels::decibelsToGain(Sample(-3)));
    *sendHighPass1.state = *Coefficients::makeHighPass(sampleRate, 100.0);
    *sendHighPass2.state = *Coefficients::makeHighPass(sampleRate, 100.0);
    for (auto* f : { &preShaper, &postShaperBoost, &postShaperCut, &sendHighPass1, &sendHighPass2 })
        f->prepare(setup);

    shaper.functionToUse = shape<Sample>;
    shaper.prepare(setup);

    filter.setType(juce::dsp::StateVariableTPTFilterType::highpass);
    filter.setCutoffFrequency(Sample(900));
    filter.setResonance(Sample(2.5));
    filter.prepare(setup);

    // Room for four seconds, which is 192000 samples at 48 kHz; the delays set below, 18000 and
    // 24000 samples at that rate, fit well inside it.
    delayLine.setMaximumDelayInSamples(static_cast<int>(4.0 * sampleRate));
    delayLine.prepare(setup);
    // Three and four sixteenths at 120 bpm.
    delaySamples[0] = static_cast<Sample>(0.375 * sampleRate);
    delaySamples[1] = static_cast<Sample>(0.5 * sampleRate);

    limiter.setThreshold(Sample(-1));
    limiter.setRelease(Sample(500));
    limiter.prepare(setup);

    // These buffers are sized once, to the largest block, so process must never be given more
    // samples than maximumBlockSize.
    dry.setSize(2, maximumBlockSize);
    send.setSize(2, maximumBlockSize);
}

template <typename Sample>
void JuceDspChain<Sample>::process(juce::AudioBuffer<Sample>& buffer)
{
    const int n = buffer.getNumSamples();
    juce::dsp::AudioBlock<Sample> block(buffer);
    juce::dsp::ProcessContextReplacing<Sample> context(block);

    // Distortion at level 0.5: half the shaped signal, half the dry one.
    for (int c = 0; c < 2; ++c)
        dry.copyFrom(c, 0, buffer, c, 0, n);
    preShaper.process(context);
    shaper.process(context);
    postShaperBoost.process(context);
    postShaperCut.process(context);
    for (int c = 0; c < 2; ++c)
    {
        buffer.applyGain(c, 0, n, Sample(0.5));
        buffer.addFrom(c, 0, dry, c, 0, n, Sample(0.5));
    }

    filter.process(context);

    for (int c = 0; c < 2; ++c)
        send.copyFrom(c, 0, buffer, c, 0, n);
    // The send copy gets its own block, so the two high-pass sections filter only the signal that
    // feeds the delay, never the main signal.
    juce::dsp::AudioBlock<Sample> sendBlock(send.getArrayOfWritePointers(), 2, static_cast<size_t>(n));
    juce::dsp::ProcessContextReplacing<Sample> sendContext(sendBlock);
    sendHighPass1.process(sendContext);
    sendHighPass2.process(sendContext);

    // Echo level 0.5 with feedback 0.5.
    for (int c = 0; c < 2; ++c)
    {
        Sample* out = buffer.getWritePointer(c);
        const Sample* in = send.getReadPointer(c);
        for (int i = 0; i < n; ++i)
        {
            // Popping before pushing reads the sample written delaySamples[c] steps earlier.
            // Feeding half of it back makes each repeat half as loud as the one before, so the
            // output receives 0.5, then 0.25, then 0.125 of the send.
            const Sample echo = delayLine.popSample(c, delaySamples[c]);
            delayLine.pushSample(c, in[i] + Sample(0.5) * echo);
            out[i] += Sample(0.5) * echo;
        }
    }

    limiter.process(context);
}

// The template's members are defined only in this file, so float and double are the only versions
// other files can link against.
template class JuceDspChain<float>;
template class JuceDspChain<double>;
