#pragma once

#include "dsp/CDSP.h"
#include "plugin/DisplayHistory.h"
#include "plugin/DoubleOverridesHalf.h"
#include "plugin/TapeStop.h"
#include "plugin/UpdateCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// The object the host creates for each instance of the plug-in: owner of the parameters, the engine,
// the tape stop and the background update check.
class KorvoAudioProcessor : public juce::AudioProcessor
{
public:
    KorvoAudioProcessor();
    // Tests point the update check at a local server; the shipped plug-in uses the vendor's.
    explicit KorvoAudioProcessor(juce::URL updateCheckUrl);
    ~KorvoAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destination) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Display values written by the audio thread and read by the editor: atomics, so that the editor
    // never waits for the audio thread and never reads a torn value.
    DisplayHistory displayHistory;
    std::atomic<double> stopSixteenths { 0.0 };
    std::atomic<double> stopDisplayValue { 0.0 };
    // Goes up with every edit of a parameter (see CountedParameters.h), so that block processing sees
    // whether any may have moved within a block.
    std::atomic<std::uint32_t> parameterEdits { 0 };

    // Typed, non-owning pointers to the parameters (the processor's parameter list owns them).
    juce::AudioParameterBool* dbEnable = nullptr;
    juce::AudioParameterBool* dbStop1_8 = nullptr;
    juce::AudioParameterBool* dbStop1_4 = nullptr;
    juce::AudioParameterBool* dbStop1_2 = nullptr;
    juce::AudioParameterBool* dbDistortionEnable = nullptr;
    juce::AudioParameterBool* dbDistortionMode = nullptr;
    juce::AudioParameterBool* dbFilterEnable = nullptr;
    juce::AudioParameterBool* dbHPDelayLink = nullptr;
    juce::AudioParameterBool* dbLPDelayLink = nullptr;
    juce::AudioParameterBool* dbDelayEnable = nullptr;
    juce::AudioParameterBool* dbDelayRev = nullptr;
    juce::AudioParameterBool* dbDelayHalf = nullptr;
    juce::AudioParameterBool* dbDelayDouble = nullptr;
    juce::AudioParameterBool* dbDelayLink = nullptr;
    juce::AudioParameterBool* dbDelayL1 = nullptr;
    juce::AudioParameterBool* dbDelayL2 = nullptr;
    juce::AudioParameterBool* dbDelayL3 = nullptr;
    juce::AudioParameterBool* dbDelayL4 = nullptr;
    juce::AudioParameterBool* dbDelayR1 = nullptr;
    juce::AudioParameterBool* dbDelayR2 = nullptr;
    juce::AudioParameterBool* dbDelayR3 = nullptr;
    juce::AudioParameterBool* dbDelayR4 = nullptr;
    juce::AudioParameterFloat* dbDistortion = nullptr;
    juce::AudioParameterFloat* dbFilter = nullptr;
    juce::AudioParameterFloat* dbDelay = nullptr;

    std::unique_ptr<CDSP> dsp;
    // The engine's output meter as of the end of the latest block, for the editor.
    std::atomic<double> outputMeter { 0.0 };

    // The tape stop, driven by block processing.
    TapeStop tapeStop;

    // Switches "Delay 1/2" off on the message thread when "Delay x2" is on too.
    std::unique_ptr<DoubleOverridesHalf> doubleOverridesHalf;

    // The background update check: one request per instance, started once.
    std::atomic<bool> backgroundTasksStarted { false };
    std::thread updateThread;
    std::atomic<bool> updateAvailable { false };
    // The request the update thread runs; destruction cancels it.
    korvo::UpdateRequest updateRequest;

    void startBackgroundTasks();

private:
    // Block processing.
    double hostTempo();
    void applyNoteValueRules(double& leftSixteenths, double& rightSixteenths) const;
    double stopLengthInSixteenths() const;

    // The single-precision entry converts into this buffer, sized by preparation for the largest block.
    juce::AudioBuffer<double> doubleScratch;
    // Each sample's controls and output meter value, sized by preparation for the largest block.
    std::vector<ChainControls> blockControls;
    std::vector<double> blockMeter;
    // The tempo of the latest block that carried one (audio thread only).
    double lastTempo = kTempoBeforeAnyHost;
    static constexpr double kTempoBeforeAnyHost = 120.0;

    static BusesProperties stereoBuses();
    void createParameters();

    const juce::URL updateCheckUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvoAudioProcessor)
};
