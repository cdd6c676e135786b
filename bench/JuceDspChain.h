#pragma once

#include <juce_dsp/juce_dsp.h>

// The chain Korvo replaces, built the usual way from JUCE's dsp module with the same work per sample:
// a waveshaper framed by peaking biquads and mixed with the dry signal, a resonant state-variable
// filter, a tempo-synced delay line with feedback fed through two 100 Hz high-pass sections, and the
// JUCE limiter at -1 dB. Benchmarks run it next to Korvo to compare the cost per second of audio.
template <typename Sample>
class JuceDspChain
{
public:
    void prepare(double sampleRate, int maximumBlockSize);
    void process(juce::AudioBuffer<Sample>& buffer);

private:
    using Filter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<Sample>, juce::dsp::IIR::Coefficients<Sample>>;

    Filter preShaper, postShaperBoost, postShaperCut, sendHighPass1, sendHighPass2;
    juce::dsp::WaveShaper<Sample, Sample (*)(Sample)> shaper;
    juce::dsp::StateVariableTPTFilter<Sample> filter;
    juce::dsp::DelayLine<Sample, juce::dsp::DelayLineInterpolationTypes::None> delayLine;
    juce::dsp::Limiter<Sample> limiter;
    juce::AudioBuffer<Sample> dry, send;
    Sample delaySamples[2] {};
};
