#include "plugin/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "plugin/UpdateCheck.h"

juce::AudioProcessor::BusesProperties KorvoAudioProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

KorvoAudioProcessor::KorvoAudioProcessor() : KorvoAudioProcessor(korvo::defaultUpdateCheckUrl()) {}

KorvoAudioProcessor::KorvoAudioProcessor(juce::URL updateUrl)
    : AudioProcessor(stereoBuses()), dsp(std::make_unique<CDSP>()), updateCheckUrl(std::move(updateUrl))
{
    createParameters();
    startBackgroundTasks();
}

KorvoAudioProcessor::~KorvoAudioProcessor()
{
    dsp.reset();

    // A request still in flight is waited for: the thread reads this processor's members.
    if (updateThread.joinable())
        updateThread.join();
}

void KorvoAudioProcessor::startBackgroundTasks()
{
    bool expected = false;
    if (!backgroundTasksStarted.compare_exchange_strong(expected, true))
        return;

    updateThread = std::thread([this] { updateAvailable.exchange(korvo::isNewerVersionAvailable(updateCheckUrl)); });
}

const juce::String KorvoAudioProcessor::getName() const
{
    return "Korvo";
}

void KorvoAudioProcessor::releaseResources() {}

bool KorvoAudioProcessor::supportsDoublePrecisionProcessing() const
{
    return true;
}

double KorvoAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool KorvoAudioProcessor::acceptsMidi() const
{
    return false;
}

bool KorvoAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* KorvoAudioProcessor::createEditor()
{
    return new KorvoAudioProcessorEditor(*this);
}

bool KorvoAudioProcessor::hasEditor() const
{
    return true;
}

int KorvoAudioProcessor::getNumPrograms()
{
    return 1;
}

int KorvoAudioProcessor::getCurrentProgram()
{
    return 0;
}

void KorvoAudioProcessor::setCurrentProgram(int) {}

const juce::String KorvoAudioProcessor::getProgramName(int)
{
    return {};
}

void KorvoAudioProcessor::changeProgramName(int, const juce::String&) {}

void KorvoAudioProcessor::getCurrentProgramStateInformation(juce::MemoryBlock& destination)
{
    getStateInformation(destination);
}

void KorvoAudioProcessor::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    setStateInformation(data, sizeInBytes);
}

bool KorvoAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvoAudioProcessor();
}
