#pragma once

#include "plugin/DisplayHistory.h"
#include "plugin/PluginProcessor.h"
#include "tests/reference/LiteralCDSP.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvo::reference
{
// The processor's block processing as first written, driving the literal engine one call per sample
// with every switch and level read from the parameters afresh. It reads (never writes) the parameters,
// bus layout and play head of the processor it is given, and covers blocks without a tape stop: the
// stop works on the engine's output and is left to the processor.
class LiteralBlockProcessor
{
public:
    explicit LiteralBlockProcessor(const KorvoAudioProcessor& source) : processor(source) {}

    void prepare(double sampleRate, int maximumBlockSize);
    void process(juce::AudioBuffer<float>& buffer);
    void process(juce::AudioBuffer<double>& buffer);

    DisplayHistory displayHistory;

private:
    const KorvoAudioProcessor& processor;
    LiteralCDSP dsp;
    juce::AudioBuffer<double> scratch;
    double rate = 0.0;
    // A block without a tempo plays at the latest one a block carried; 120 before any.
    double lastTempo = 120.0;
};
} // namespace korvo::reference
