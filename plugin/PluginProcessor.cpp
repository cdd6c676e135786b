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
    doubleOverridesHalf = std::make_unique<DoubleOverridesHalf>(*dbDelayHalf, *dbDelayDouble);
    startBackgroundTasks();
}

KorvoAudioProcessor::~KorvoAudioProcessor()
{
    doubleOverridesHalf.reset();
    dsp.reset();

    // A request still in flight is cancelled, which ends it at once, and its thread joined: the thread
    // reads this processor's members, and the host may unload the module right after.
    updateRequest.cancel();
    if (updateThread.joinable())
        updateThread.join();
}

void KorvoAudioProcessor::startBackgroundTasks()
{
    bool expected = false;
    if (!backgroundTasksStarted.compare_exchange_strong(expected, true))
        return;

    updateThread = std::thread(
        [this]
        {
            if (!korvo::updateCheckTurnedOff())
                updateAvailable.exchange(updateRequest.isNewerVersionAvailable(updateCheckUrl));
        });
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

namespace
{
// The echoes at or above -120 dBFS at the most feedback, when the first is as loud as +12 dBFS (more than
// the limiter's attack lets through): each arrives a repeat after the one before.
constexpr int repeatsToSilence()
{
    int repeats = 0;
    for (double echo = 4.0; echo >= 1.0e-6; echo *= CDSP::kMostFeedback)
        ++repeats;
    return repeats;
}
} // namespace

// The echoes ring on after the input stops, for up to a whole line per repeat. Hosts that suspend a silent
// plug-in, or end an offline render at the clip's end, go by this tail, so it covers the longest echo
// chain at any tempo, note value or half/double setting.
double KorvoAudioProcessor::getTailLengthSeconds() const
{
    return repeatsToSilence() * CDSP::kDelayLineSeconds;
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
