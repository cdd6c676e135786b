// korvo-render: processes an audio file (or the built-in demo loop) through a VST3 bundle loaded with
// JUCE's VST3 hosting, the way a DAW renders a track, and writes the result as a WAV file, optionally
// with a picture of input and output.
#include "dsp/CDSP.h"
#include "plugin/ParameterTable.h"
#include "tools/KeepPluginsOffline.h"
#include "tools/render/AudioInput.h"
#include "tools/render/DemoLoop.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/RenderBatch.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderPlot.h"
#include "tools/render/RenderReport.h"
#include "tools/render/RenderState.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace
{
using korvo::render::RenderOptions;

// A play head with a constant tempo that always reports playing; render sets samplePosition to the
// start of each block before processing it.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead(double bpmToUse) : bpm(bpmToUse) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeInSamples(samplePosition);
        info.setIsPlaying(true);
        return info;
    }

    double bpm;
    juce::int64 samplePosition = 0;
};

// Thrown by any step of a single render; run catches it, prints the message and exits with 1.
struct Failure
{
    juce::String message;
};

using Audio = korvo::render::InputAudio;

Audio readInput(const RenderOptions& options)
{
    // Without an input file the built-in demo loop is rendered, always at 48 kHz.
    if (!options.input)
        return { korvo::render::makeDemoLoop(48000.0), 48000.0 };

    const auto& file = *options.input;
    if (!file.existsAsFile())
        throw Failure { "input file not found: " + file.getFullPathName() };

    Audio audio;
    constexpr double kAnHour = 3600.0;
    // 3600 seconds is passed to readInputAudio along with the file's stream; a non-empty reason
    // from it becomes a Failure.
    const auto why = korvo::render::readInputAudio(file.createInputStream(), kAnHour, audio);
    if (why.isNotEmpty())
        throw Failure { "cannot read " + file.getFullPathName() + ": " + why };
    return audio;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const RenderOptions& options, const Audio& audio)
{
    if (!options.plugin.exists())
        throw Failure { "plug-in not found: " + options.plugin.getFullPathName() };

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, options.plugin.getFullPathName());
    if (types.isEmpty())
        throw Failure { "no VST3 plug-in in " + options.plugin.getFullPathName() };

    juce::String error;
    // The first plug-in type found in the bundle is created, at the input's sample rate and the
    // chosen block size.
    auto plugin = format.createInstanceFromDescription(*types[0], audio.sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        throw Failure { "the host could not load " + options.plugin.getFullPathName() + ": " + error };
    // A plug-in with fewer parameters than kParameters is refused, because settings and stops
    // index the parameter list by Korvo's parameter indexes.
    if (plugin->getParameters().size() < static_cast<int>(korvo::kParameters.size()))
        throw Failure { options.plugin.getFullPathName() + " does not have Korvo's parameters" };
    return plugin;
}

// Runs one block of n samples from `start` in place in `io`, with an empty MIDI buffer; only the
// first two channels are processed.
void processBlock(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& io, int start, int n,
                  bool doublePrecision, juce::AudioBuffer<double>& scratch)
{
    juce::MidiBuffer midi;
    if (!doublePrecision)
    {
        // This buffer points into io's channels at offset `start` and copies nothing, so the
        // plug-in writes straight into the output.
        juce::AudioBuffer<float> block(io.getArrayOfWritePointers(), 2, start, n);
        plugin.processBlock(block, midi);
    }
    else
    {
        // avoidReallocating is true, and n never exceeds the block size scratch was made with, so
        // this does not allocate during the render.
        scratch.setSize(2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                scratch.setSample(c, i, static_cast<double>(io.getSample(c, start + i)));
        // In double precision the samples are widened into scratch, processed there, and narrowed
        // back into io.
        plugin.processBlock(scratch, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                io.setSample(c, start + i, static_cast<float>(scratch.getSample(c, i)));
    }
}

// Writes into a temporary file beside the target and moves it into place only when complete, so that an
// error never leaves a half-written file behind.
template <typename WriteFn>
void writeAtomically(const juce::File& target, WriteFn write)
{
    // createDirectory also succeeds when the folder already exists.
    if (!target.getParentDirectory().createDirectory())
        throw Failure { "cannot create the folder for " + target.getFullPathName() };
    // The temporary file is made beside the target; if it is never moved into place, it is deleted
    // when `temporary` goes out of scope.
    juce::TemporaryFile temporary(target);
    if (!write(temporary.getFile()))
        throw Failure { "cannot write " + target.getFullPathName() };
    if (!temporary.overwriteTargetFileWithTemporary())
        throw Failure { "cannot move the result into " + target.getFullPathName() };
}

// Where each stop switch changes: the render splits its blocks there, so that each change lands on its
// very sample (the host hands a parameter change to the plug-in at the start of the next block).
class StopSchedule
{
public:
    StopSchedule(const RenderOptions& options, double sampleRate)
    {
        for (const auto& stop : options.stops)
            spans.push_back(
                { stop.parameterIndex, stop.start.sampleAt(sampleRate, options.tempo),
                  stop.end ? stop.end->sampleAt(sampleRate, options.tempo) : std::numeric_limits<juce::int64>::max() });
    }

    // Sets every stop switch as it stands at `position`.
    void apply(const juce::Array<juce::AudioProcessorParameter*>& parameters, juce::int64 position) const
    {
        for (const auto& span : spans)
        {
            // A stop is held from its start sample up to, but not including, its end sample.
            const bool held = position >= span.start && position < span.end;
            auto* parameter = parameters[span.parameterIndex];
            // A change is sent only when the current value, read as on at 0.5 or more, differs
            // from the wanted state, so calling this every block does not resend unchanged values.
            if ((parameter->getValue() >= 0.5f) != held)
                parameter->setValueNotifyingHost(held ? 1.0f : 0.0f);
        }
    }

    // The first change after `position`, or the largest position when none comes.
    juce::int64 nextChangeAfter(juce::int64 position) const
    {
        // With spans [1000, 3000) and [2000, end of render), the next change after 0 is 1000,
        // after 1000 it is 2000, and after 2500 it is 3000; after 3000 nothing remains and the
        // largest position is returned.
        auto next = std::numeric_limits<juce::int64>::max();
        for (const auto& span : spans)
            for (const auto at : { span.start, span.end })
                if (at > position)
                    next = std::min(next, at);
        return next;
    }

private:
    struct Span
    {
        int parameterIndex;
        juce::int64 start, end;
    };
    std::vector<Span> spans;
};

// The stops as the picture marks them.
std::vector<korvo::render::PlotMark> stopMarks(const RenderOptions& options, double sampleRate,
                                               const juce::AudioBuffer<float>& output)
{
    std::vector<korvo::render::PlotMark> marks;
    for (const auto& stop : options.stops)
    {
        const auto id = korvo::kParameters[static_cast<size_t>(stop.parameterIndex)].id;
        // Any parameter ID other than the two named here is labelled "1/2 stop".
        const juce::String label = id == "dbStop1_8" ? "1/8 stop" : id == "dbStop1_4" ? "1/4 stop" : "1/2 stop";
        marks.push_back({ stop.start.sampleAt(sampleRate, options.tempo),
                          stop.end ? stop.end->sampleAt(sampleRate, options.tempo) : output.getNumSamples(), label });
    }
    return marks;
}

// The output stays below this (-120 dBFS) for the tail to end.
constexpr float kSilence = 1.0e-6f;

// Loads the plug-in, applies the state and settings, then renders the input in place in a buffer
// that leaves room for the tail, splitting blocks at every stop change and stopping early once the
// tail has gone quiet. Returns the output trimmed to the input length, or to the last audible
// sample when the tail is kept.
juce::AudioBuffer<float> render(const RenderOptions& options, const Audio& audio)
{
    auto plugin = loadPlugin(options, audio);
    // The state file is loaded before the individual settings, so the settings override it.
    if (options.state)
    {
        juce::MemoryBlock bytes;
        if (!options.state->loadFileAsData(bytes))
            throw Failure { "cannot read the state " + options.state->getFullPathName() };
        if (const auto refused = korvo::render::loadState(*plugin, bytes); refused.isNotEmpty())
            throw Failure { options.state->getFullPathName() + ": " + refused };
    }
    const auto& parameters = plugin->getParameters();
    for (const auto& setting : options.settings)
        parameters[setting.parameterIndex]->setValueNotifyingHost(setting.value);
    // The saved state is taken after the settings are applied, so it includes them.
    if (options.saveState)
    {
        const auto bytes = korvo::render::ownState(*plugin);
        writeAtomically(*options.saveState,
                        [&](const juce::File& file) { return file.replaceWithData(bytes.getData(), bytes.getSize()); });
        std::cout << "wrote " << options.saveState->getFullPathName() << "\n";
    }

    FixedTempoPlayHead playHead(options.tempo);
    plugin->setPlayHead(&playHead);
    // The precision is set before prepareToPlay, so the plug-in prepares for the precision it will
    // be given.
    plugin->setProcessingPrecision(options.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                           : juce::AudioProcessor::singlePrecision);
    plugin->prepareToPlay(audio.sampleRate, options.blockSize);

    // Past the input the plug-in gets silence until its output has been silent for longer than the
    // longest gap between two echoes (one delay line), so that a later echo cannot still come; the file
    // then ends after the last sample at or above -120 dBFS.
    const int inputLength = audio.samples.getNumSamples();
    // With untilSilent the cap is the one given, or else the plug-in's own tail length; without it
    // the cap is 0, so capacity equals the input length and no tail is rendered.
    const double capSeconds =
        options.tail.untilSilent ? options.tail.capSeconds.value_or(plugin->getTailLengthSeconds()) : 0.0;
    // For example, 480000 input samples at 48 kHz with a 10 s cap give a capacity of 960000.
    const int capacity = inputLength + static_cast<int>(std::ceil(capSeconds * audio.sampleRate));
    // One delay-line length plus 0.1 s, in samples and rounded up: the silent run needed past the
    // input before the render may stop.
    const auto quietToEnd = static_cast<juce::int64>(std::ceil((CDSP::kDelayLineSeconds + 0.1) * audio.sampleRate));

    juce::AudioBuffer<float> output(2, capacity);
    // Past the input the buffer holds zeros, so the plug-in is fed silence during the tail.
    output.clear();
    for (int c = 0; c < 2; ++c)
        output.copyFrom(c, 0, audio.samples, c, 0, inputLength);
    juce::AudioBuffer<double> scratch(2, options.blockSize);
    const StopSchedule stops(options, audio.sampleRate);
    // The progress bar is shown only when not quiet and when the input is longer than one second.
    korvo::render::ProgressBar progress(!options.quiet && inputLength > audio.sampleRate);

    juce::int64 quietRun = 0;
    int end = 0, lastHeard = -1;
    // The loop ends at the capacity, or earlier once the input is done and the output has been
    // silent for quietToEnd samples in a row.
    while (end < capacity && !(end >= inputLength && quietRun >= quietToEnd))
    {
        // The stops are set before the block length is chosen, so each block begins with the stop
        // state that holds at its first sample.
        stops.apply(parameters, end);
        const auto nextChange = stops.nextChangeAfter(end);
        // With a block size of 512, end at 1024 and the next change at 1300, n is 276, so the
        // following block starts exactly at 1300.
        const int n = static_cast<int>(std::min<juce::int64>({ options.blockSize, capacity - end, nextChange - end }));
        playHead.samplePosition = end;
        processBlock(*plugin, output, end, n, options.doublePrecision, scratch);
        // quietRun counts silent samples in a row across block boundaries; one sample at or above
        // -120 dBFS on either channel resets it.
        for (int i = end; i < end + n; ++i)
        {
            const bool heard =
                std::fabs(output.getSample(0, i)) >= kSilence || std::fabs(output.getSample(1, i)) >= kSilence;
            lastHeard = heard ? i : lastHeard;
            quietRun = heard ? 0 : quietRun + 1;
        }
        end += n;
        // Progress is measured against the input length and capped at 1, so it stays full during
        // the tail.
        progress.update(std::min(1.0, static_cast<double>(end) / inputLength));
    }
    progress.finish();
    plugin->releaseResources();

    // With an input of 1000 samples, the last audible sample at 1499 and end at 2000, the length
    // is 1500. A tail that stays silent throughout (lastHeard -1) leaves exactly the input length.
    const int length = options.tail.untilSilent ? std::max(inputLength, std::min(end, lastHeard + 1)) : inputLength;
    // The content is kept, so only the tail beyond `length` is dropped.
    output.setSize(2, length, true);
    return output;
}

void writeWav(const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    writeAtomically(target,
                    [&](const juce::File& file)
                    {
                        auto stream = file.createOutputStream();
                        if (stream == nullptr)
                            return false;
                        // 32 bits means IEEE float in a WAV file: the render is written without any rounding.
                        juce::WavAudioFormat wav;
                        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
                            stream.get(), sampleRate, static_cast<unsigned int>(audio.getNumChannels()), 32, {}, 0));
                        if (writer == nullptr)
                            return false;
                        // If createWriterFor fails, the stream is still owned here and is freed by
                        // the unique_ptr.
                        stream.release(); // the writer owns the stream now
                        return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
                    });
}

void writeText(const juce::File& target, const juce::String& text)
{
    writeAtomically(target, [&](const juce::File& file) { return file.replaceWithText(text); });
}

void writePng(const juce::File& target, const juce::Image& image)
{
    writeAtomically(target,
                    [&](const juce::File& file)
                    {
                        // The stream is a local of the lambda, so it is closed before
                        // writeAtomically moves the temporary file into place.
                        juce::FileOutputStream stream(file);
                        juce::PNGImageFormat png;
                        return stream.openedOk() && png.writeImageToStream(image, stream);
                    });
}

// Exit codes: 0 after help, version or a successful render, 2 for bad arguments (printed with the
// usage), and 1 when a Failure is thrown. An output directory hands the whole job to runBatch.
int run(const std::vector<std::string>& arguments)
{
    const auto parsed = korvo::render::parseCommandLine(arguments);
    if (parsed.helpRequested)
    {
        std::cout << korvo::render::usage();
        return 0;
    }
    if (parsed.versionRequested)
    {
        std::cout << "korvo-render " << KORVO_VERSION_STRING << "\n";
        return 0;
    }
    if (!parsed.options)
    {
        std::cerr << "korvo-render: " << parsed.error << "\n" << korvo::render::usage();
        return 2;
    }
    const auto& options = *parsed.options;
    if (options.outputDirectory)
        return korvo::render::runBatch(options);

    try
    {
        const auto input = readInput(options);
        // The clock covers all of render, which includes loading the plug-in and its state, so the
        // realtime factor counts that time too.
        const auto started = std::chrono::steady_clock::now();
        const auto output = render(options, input);
        const double renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        writeWav(options.output, output, input.sampleRate);
        std::cout << "wrote " << options.output.getFullPathName() << "\n";
        // Measured on the output after trimming, so the tail kept in the WAV is included.
        const auto report = korvo::render::measure(output, input.sampleRate, renderSeconds);
        if (options.report)
        {
            writeText(*options.report, korvo::render::toJson(report));
            std::cout << "wrote " << options.report->getFullPathName() << "\n";
        }
        std::cout << korvo::render::summaryLine(report) << "\n";
        if (options.plot)
        {
            // The stop marks use the same sample rate and output length as the render, so they
            // line up with the output picture.
            writePng(*options.plot, korvo::render::drawRenderPlot(input.samples, output, input.sampleRate,
                                                                  stopMarks(options, input.sampleRate, output)));
            std::cout << "wrote " << options.plot->getFullPathName() << "\n";
        }
        return 0;
    }
    catch (const Failure& failure)
    {
        std::cerr << "korvo-render: " << failure.message << "\n";
        return 1;
    }
}
} // namespace

int main(int argc, char** argv)
{
    korvo::tools::keepPluginsOffline();
    // The initialiser is held until run returns, so JUCE stays initialised for the whole render.
    const juce::ScopedJuceInitialiser_GUI juce;
    // argv + 1 skips the program's name.
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
