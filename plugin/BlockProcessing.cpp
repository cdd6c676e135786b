#include "plugin/PluginProcessor.h"

#include "dsp/DisplayValue.h"
#include "dsp/SampleConversion.h"
#include "plugin/ControlFill.h"

#include <algorithm>

void KorvoAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    dsp->prepare(sampleRate);
    tapeStop.prepare(sampleRate, dsp->bufferLength);

    const int channels = std::max({ 2, getTotalNumInputChannels(), getTotalNumOutputChannels() });
    const int samples = std::max(1, maximumExpectedSamplesPerBlock);
    doubleScratch.setSize(channels, samples);
    blockControls.resize(static_cast<size_t>(samples));
    blockMeter.resize(static_cast<size_t>(samples));
}

void KorvoAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int channels = buffer.getNumChannels();
    const int samples = buffer.getNumSamples();
    // Only a host that sends more than it announced makes this allocate.
    if (channels > doubleScratch.getNumChannels() || samples > doubleScratch.getNumSamples())
        doubleScratch.setSize(std::max(channels, doubleScratch.getNumChannels()),
                              std::max(samples, doubleScratch.getNumSamples()), false, false, true);

    juce::AudioBuffer<double> block(doubleScratch.getArrayOfWritePointers(), channels, samples);
    for (int c = 0; c < channels; ++c)
        korvo::widenSamples(buffer.getReadPointer(c), block.getWritePointer(c), samples);

    processBlock(block, midi);

    for (int c = 0; c < channels; ++c)
        korvo::narrowSamples(block.getReadPointer(c), buffer.getWritePointer(c), samples);
}

void KorvoAudioProcessor::processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    for (int channel = inputs; channel < outputs && channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, n);

    const bool mono = inputs < 2 || outputs < 2;
    double* left = buffer.getNumChannels() > 0 ? buffer.getWritePointer(0) : nullptr;
    double* right = mono ? left : (buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : nullptr);

    // Read even while switched off, so that switching on again starts at the host's latest tempo.
    const double tempo = hostTempo();

    if (!dbEnable->get())
        return;

    if (left == nullptr || right == nullptr)
        return;

    double leftSixteenths = 0.0, rightSixteenths = 0.0;
    applyNoteValueRules(leftSixteenths, rightSixteenths);

    const double stop = stopLengthInSixteenths();
    stopSixteenths.store(stop, std::memory_order_relaxed);

    const double engineTempo = tempo > 0.0 ? tempo : 1.0;
    const double sampleRate = getSampleRate();

    // Only a host that sends more than it announced makes this allocate.
    if (static_cast<size_t>(n) > blockControls.size())
    {
        blockControls.resize(static_cast<size_t>(n));
        blockMeter.resize(static_cast<size_t>(n));
    }

    // Every switch and level is read afresh for each sample (see ControlFill.h). The parameter pointers go
    // into locals first: the switches are stored as bytes, which may alias anything, and would otherwise
    // make the compiler fetch every pointer again for each sample.
    ChainControls* const controls = blockControls.data();
    const juce::AudioParameterBool *const distortionOn = dbDistortionEnable, *const distortionMode = dbDistortionMode,
                                          *const filterOn = dbFilterEnable, *const highPassLink = dbHPDelayLink,
                                          *const lowPassLink = dbLPDelayLink, *const delayOn = dbDelayEnable,
                                          *const reverse = dbDelayRev;
    const juce::AudioParameterFloat *const distortionLevel = dbDistortion, *const filterLevel = dbFilter,
                                           *const delayLevel = dbDelay;
    korvo::fillControls(controls, n, parameterEdits,
                        [=]
                        {
                            ChainControls c;
                            c.distortionOn = distortionOn->get();
                            c.distortionMode = distortionMode->get();
                            c.distortionLevel = static_cast<double>(distortionLevel->get());
                            c.filterOn = filterOn->get();
                            c.filterLevel = static_cast<double>(filterLevel->get());
                            c.highPassLink = highPassLink->get();
                            c.lowPassLink = lowPassLink->get();
                            c.delayOn = delayOn->get();
                            c.delayLevel = static_cast<double>(delayLevel->get());
                            c.reverse = reverse->get();
                            return c;
                        });

    CDSP& engine = *dsp;
    const BlockSettings settings { sampleRate, leftSixteenths, rightSixteenths, engineTempo, mono };
    double* const meter = blockMeter.data();
    engine.processBlock(left, right, controls, n, settings, meter);

    if (stop == 0.0)
        tapeStop.resume(left, right, n);
    else
    {
        tapeStop.process(left, right, n, stop, engineTempo, sampleRate);
        // The scope shows the stopped sound.
        for (int i = std::max(0, n - DisplayHistory::kSize); i < n; ++i)
            meter[i] = (left[i] + right[i]) * 0.5;
        if (n > 0)
            stopDisplayValue.store(korvo::displayValue(meter[n - 1]), std::memory_order_relaxed);
    }
    // Of a long block only the newest values can still be in the history once the block is done.
    for (int i = std::max(0, n - DisplayHistory::kSize); i < n; ++i)
        meter[i] = std::min(1.0, korvo::displayValue(meter[i]));
    displayHistory.pushAll(meter, n);
    outputMeter.store(engine.outputMeter, std::memory_order_relaxed);
}

// Hosts do not give the tempo with every block: JUCE's LV2 wrapper only in the cycles where the host sends
// a position (on transport or tempo changes), the VST3 wrapper not in a call without a process context.
// So a block without one keeps the tempo of the latest block that had one; 120 beats per minute only
// until a host first gives one. A new preparation keeps it too, because the same hosts prepare again on a
// buffer-size or device change without sending the position anew.
double KorvoAudioProcessor::hostTempo()
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                lastTempo = *bpm;
    return lastTempo;
}

// Note values count sixteenths: 1/16, 1/8, dotted 1/8 and 1/4; the longest switched-on value of a side
// wins. "Delay x2" wins over "Delay 1/2" when both are on; the audio thread only follows that for the
// sound, and `doubleOverridesHalf` switches 1/2 off on the message thread for host and window to see.
void KorvoAudioProcessor::applyNoteValueRules(double& leftSixteenths, double& rightSixteenths) const
{
    const auto multiplier = [](bool v1, bool v2, bool v3, bool v4) {
        return v4 ? 4.0 : v3 ? 3.0 : v2 ? 2.0 : v1 ? 1.0 : 0.0;
    };
    leftSixteenths = multiplier(dbDelayL1->get(), dbDelayL2->get(), dbDelayL3->get(), dbDelayL4->get());
    rightSixteenths = multiplier(dbDelayR1->get(), dbDelayR2->get(), dbDelayR3->get(), dbDelayR4->get());

    if (dbDelayDouble->get())
    {
        leftSixteenths *= 2.0;
        rightSixteenths *= 2.0;
    }
    else if (dbDelayHalf->get())
    {
        leftSixteenths /= 2.0;
        rightSixteenths /= 2.0;
    }
}

// 2, 4 or 8 sixteenths for the 1/8, 1/4 and 1/2 stop; the longest switched-on one wins, 0 for none.
double KorvoAudioProcessor::stopLengthInSixteenths() const
{
    double sixteenths = 0.0;
    if (dbStop1_8->get())
        sixteenths = 2.0;
    if (dbStop1_4->get())
        sixteenths = 4.0;
    if (dbStop1_2->get())
        sixteenths = 8.0;
    return sixteenths;
}
