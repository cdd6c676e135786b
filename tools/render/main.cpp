// korvo-render: processes an audio file (or the built-in demo loop) through a VST3 bundle loaded with
// JUCE's VST3 hosting, the way a DAW renders a track, and writes the result as a WAV file, optionally
// with a picture of input and output.
#include "plugin/ParameterTable.h"
#include "tools/KeepPluginsOffline.h"
#include "tools/render/DemoLoop.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderPlot.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
using korvo::render::RenderOptions;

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

struct Failure
{
    juce::String message;
};

struct Audio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 48000.0;
};

Audio readInput(const RenderOptions& options)
{
    if (!options.input)
        return { korvo::render::makeDemoLoop(48000.0), 48000.0 };

    const auto& file = *options.input;
    if (!file.existsAsFile())
        throw Failure { "input file not found: " + file.getFullPathName() };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
        throw Failure { "cannot read " + file.getFullPathName() + ": not a WAV, AIFF or FLAC file it can decode" };
    if (reader->lengthInSamples > static_cast<juce::int64>(reader->sampleRate * 3600.0))
        throw Failure { "input is longer than an hour: " + file.getFullPathName() };

    const int length = static_cast<int>(reader->lengthInSamples);
    juce::AudioBuffer<float> samples(2, length);
    // A mono file feeds both channels; files with more channels contribute their first two.
    reader->read(&samples, 0, length, 0, true, reader->numChannels > 1);
    if (reader->numChannels == 1)
        samples.copyFrom(1, 0, samples, 0, 0, length);
    return { std::move(samples), reader->sampleRate };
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
    auto plugin = format.createInstanceFromDescription(*types[0], audio.sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        throw Failure { "the host could not load " + options.plugin.getFullPathName() + ": " + error };
    if (plugin->getParameters().size() < static_cast<int>(korvo::kParameters.size()))
        throw Failure { options.plugin.getFullPathName() + " does not have Korvo's parameters" };
    return plugin;
}

class ProgressBar
{
public:
    ProgressBar(bool enabled) : show(enabled) {}

    void update(double fraction)
    {
        if (!show)
            return;
        const int filled = static_cast<int>(fraction * kWidth);
        if (filled == lastFilled)
            return;
        lastFilled = filled;
        std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#')
                  << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] "
                  << static_cast<int>(fraction * 100.0) << "%" << std::flush;
    }

    void finish()
    {
        if (show)
            std::cerr << "\n";
    }

private:
    static constexpr int kWidth = 40;
    bool show;
    int lastFilled = -1;
};

void processBlock(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& io, int start, int n,
                  bool doublePrecision, juce::AudioBuffer<double>& scratch)
{
    juce::MidiBuffer midi;
    if (!doublePrecision)
    {
        juce::AudioBuffer<float> block(io.getArrayOfWritePointers(), 2, start, n);
        plugin.processBlock(block, midi);
    }
    else
    {
        scratch.setSize(2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                scratch.setSample(c, i, static_cast<double>(io.getSample(c, start + i)));
        plugin.processBlock(scratch, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                io.setSample(c, start + i, static_cast<float>(scratch.getSample(c, i)));
    }
}

juce::AudioBuffer<float> render(const RenderOptions& options, const Audio& audio)
{
    auto plugin = loadPlugin(options, audio);
    const auto& parameters = plugin->getParameters();
    for (const auto& setting : options.settings)
        parameters[setting.parameterIndex]->setValueNotifyingHost(setting.value);

    FixedTempoPlayHead playHead(options.tempo);
    plugin->setPlayHead(&playHead);
    plugin->setProcessingPrecision(options.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                           : juce::AudioProcessor::singlePrecision);
    plugin->prepareToPlay(audio.sampleRate, options.blockSize);

    juce::AudioBuffer<float> output(audio.samples);
    juce::AudioBuffer<double> scratch(2, options.blockSize);
    const int total = output.getNumSamples();
    ProgressBar progress(!options.quiet && total > audio.sampleRate);

    for (int start = 0; start < total; start += options.blockSize)
    {
        const double seconds = start / audio.sampleRate;
        for (const auto& stop : options.stops)
        {
            const bool held = seconds >= stop.start && (!stop.end || seconds < *stop.end);
            auto* parameter = parameters[stop.parameterIndex];
            if ((parameter->getValue() >= 0.5f) != held)
                parameter->setValueNotifyingHost(held ? 1.0f : 0.0f);
        }

        const int n = std::min(options.blockSize, total - start);
        playHead.samplePosition = start;
        processBlock(*plugin, output, start, n, options.doublePrecision, scratch);
        progress.update(static_cast<double>(start + n) / total);
    }
    progress.finish();
    plugin->releaseResources();
    return output;
}

// Writes into a temporary file beside the target and moves it into place only when complete, so that an
// error never leaves a half-written file behind.
template <typename WriteFn>
void writeAtomically(const juce::File& target, WriteFn write)
{
    if (!target.getParentDirectory().createDirectory())
        throw Failure { "cannot create the folder for " + target.getFullPathName() };
    juce::TemporaryFile temporary(target);
    if (!write(temporary.getFile()))
        throw Failure { "cannot write " + target.getFullPathName() };
    if (!temporary.overwriteTargetFileWithTemporary())
        throw Failure { "cannot move the result into " + target.getFullPathName() };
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
                        stream.release(); // the writer owns the stream now
                        return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
                    });
}

void writePng(const juce::File& target, const juce::Image& image)
{
    writeAtomically(target,
                    [&](const juce::File& file)
                    {
                        juce::FileOutputStream stream(file);
                        juce::PNGImageFormat png;
                        return stream.openedOk() && png.writeImageToStream(image, stream);
                    });
}

int run(const juce::StringArray& arguments)
{
    const auto parsed = korvo::render::parseArguments(arguments);
    if (parsed.helpRequested)
    {
        std::cout << korvo::render::usage();
        return 0;
    }
    if (!parsed.options)
    {
        std::cerr << "korvo-render: " << parsed.error << "\n" << korvo::render::usage();
        return 2;
    }
    const auto& options = *parsed.options;

    try
    {
        const auto input = readInput(options);
        const auto output = render(options, input);
        writeWav(options.output, output, input.sampleRate);
        std::cout << "wrote " << options.output.getFullPathName() << "\n";
        if (options.plot)
        {
            writePng(*options.plot, korvo::render::drawRenderPlot(input.samples, output, input.sampleRate));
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
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    return run(arguments);
}
