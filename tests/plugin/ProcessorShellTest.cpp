/*
 * Checks what the processor shows a host before and around processing: which bus layouts it
 * accepts, the buses it declares, its answers to name, MIDI, precision, tail, editor and program
 * queries, the identity macros built into it, its idle state after construction and the sizes set
 * by preparation, and that the update check starts only once. Each test builds its own processor,
 * so none depends on another's state.
 */
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

juce::AudioProcessor::BusesLayout layout(const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add(input);
    l.outputBuses.add(output);
    return l;
}

// A layout with an output bus and no input bus at all, which differs from an input bus that is
// present but disabled.
juce::AudioProcessor::BusesLayout outputOnly(const Set& output)
{
    juce::AudioProcessor::BusesLayout l;
    l.outputBuses.add(output);
    return l;
}
} // namespace

TEST(ProcessorShell, AcceptsStereoOrMonoThroughAndNothingElse)
{
    KorvoAudioProcessor processor;
    struct Case
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };
    // Only a layout whose input and output are both mono or both stereo is expected to pass.
    const Case cases[] = {
        { "stereo to stereo", layout(Set::stereo(), Set::stereo()), true },
        { "mono to mono", layout(Set::mono(), Set::mono()), true },
        { "stereo to mono", layout(Set::stereo(), Set::mono()), false },
        { "mono to stereo", layout(Set::mono(), Set::stereo()), false },
        { "no input bus, stereo out", outputOnly(Set::stereo()), false },
        { "disabled input, stereo out", layout(Set::disabled(), Set::stereo()), false },
        { "disabled in and out", layout(Set::disabled(), Set::disabled()), false },
        { "5.1 through", layout(Set::create5point1(), Set::create5point1()), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(processor.isBusesLayoutSupported(c.layout), c.accepted) << c.what;
}

TEST(ProcessorShell, DeclaresStereoBusesNamedInputAndOutput)
{
    KorvoAudioProcessor processor;
    ASSERT_EQ(processor.getBusCount(true), 1);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getBus(true, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_EQ(processor.getBus(false, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_TRUE(processor.getBus(true, 0)->isEnabledByDefault());
    EXPECT_TRUE(processor.getBus(false, 0)->isEnabledByDefault());
}

TEST(ProcessorShell, AnswersTheHostsSmallQuestions)
{
    KorvoAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "Korvo");
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_TRUE(processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ(processor.getTailLengthSeconds(), 120.0); // 30 repeats of the 4 s line
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // The single program ignores requests to switch or rename it: the index stays 0 and the name
    // stays empty.
    processor.setCurrentProgram(3);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "");
    processor.changeProgramName(0, "renamed");
    EXPECT_EQ(processor.getProgramName(0), "");
}

TEST(ProcessorShell, IdentityCompiledIntoTheSharedCode)
{
    // These macros come from the build's plug-in settings, so the test checks what the compiled
    // code reports to hosts.
    EXPECT_STREQ(JucePlugin_Manufacturer, "TARVIK-AUDIO");
    EXPECT_STREQ(JucePlugin_Name, "Korvo");
    EXPECT_STREQ(JucePlugin_VersionString, "1.1.8");
    EXPECT_EQ(JucePlugin_ManufacturerCode, 0x4d616e75); // 'Manu'
    EXPECT_EQ(JucePlugin_PluginCode, 0x46336772);       // 'F3gr'
    EXPECT_STREQ(JucePlugin_Vst3Category, "Fx");
    EXPECT_FALSE(JucePlugin_IsSynth);
    EXPECT_FALSE(JucePlugin_WantsMidiInput);
}

TEST(ProcessorShell, ConstructionLeavesTheEngineAndStopEffectIdle)
{
    KorvoAudioProcessor processor;
    ASSERT_NE(processor.dsp, nullptr);
    EXPECT_EQ(processor.dsp->delayBuffer[0], nullptr); // made by preparation, not by construction
    EXPECT_EQ(processor.tapeStop.capture(0), nullptr);
    EXPECT_FALSE(processor.tapeStop.started());
    EXPECT_FALSE(processor.tapeStop.fadeInDue());
    EXPECT_EQ(processor.stopSixteenths.load(), 0.0);
    for (double v : processor.displayHistory.snapshot())
        ASSERT_EQ(v, 0.5);
    // The constructor itself starts the background tasks.
    EXPECT_TRUE(processor.backgroundTasksStarted.load());

    processor.prepareToPlay(44100.0, 512);
    // 176400 samples is the 4 s line at 44100 Hz.
    EXPECT_EQ(processor.dsp->bufferLength, 176400);
    // 4.41 samples is 0.1 ms at 44.1 kHz.
    EXPECT_DOUBLE_EQ(processor.tapeStop.fadeInSamples(), 4.41);
}

TEST(ProcessorShell, StartsTheUpdateCheckOnlyOnce)
{
    KorvoAudioProcessor processor(juce::URL("http://127.0.0.1:9/korvo_update.php"));
    // The constructor has already started the update thread; a second startBackgroundTasks call
    // must leave that same thread in place.
    const auto firstThread = processor.updateThread.get_id();
    processor.startBackgroundTasks();
    EXPECT_EQ(processor.updateThread.get_id(), firstThread);
}
