// korvo-render end to end with the built bundle: tails, sample-exact stops and the report.
#include "tools/render/RenderPlot.h"
#include "tools/render/RenderReport.h"
#include "tools/render/RenderState.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double kRate = 48000.0;

class RenderRun : public testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }

    void writeInput(const juce::String& name, const juce::AudioBuffer<float>& audio) const
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(file(name).createOutputStream().release(), kRate, 2, 32, {}, 0));
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()));
    }

    // Runs korvo-render (quiet, with the built bundle) on these arguments; returns its exit code, and its
    // output in `log`.
    int runWith(const juce::StringArray& arguments)
    {
        juce::StringArray command { KORVO_RENDER, "--quiet", "--plugin", KORVO_VST3_BUNDLE };
        command.addArray(arguments);
        juce::ChildProcess process;
        if (!process.start(command))
            return -1;
        log = process.readAllProcessOutput();
        // The exit code reads 0 until the process has really ended.
        if (!process.waitForProcessToFinish(120000))
            return -1;
        return static_cast<int>(process.getExitCode());
    }

    // Runs korvo-render on an input of this test; returns its exit code, and its log in `log`.
    int run(const juce::String& input, const juce::String& output, const juce::StringArray& options)
    {
        juce::StringArray arguments { "--input", file(input).getFullPathName(), "--output",
                                      file(output).getFullPathName() };
        arguments.addArray(options);
        return runWith(arguments);
    }

    // Runs korvo-render on an input of this test; returns its output (empty when it failed).
    juce::AudioBuffer<float> render(const juce::String& input, const juce::String& output,
                                    const juce::StringArray& options)
    {
        if (run(input, output, options) != 0)
        {
            ADD_FAILURE() << log;
            return {};
        }
        return readWav(file(output));
    }

    static juce::AudioBuffer<float> readWav(const juce::File& wav)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(wav));
        juce::AudioBuffer<float> audio(2, reader == nullptr ? 0 : static_cast<int>(reader->lengthInSamples));
        if (reader != nullptr)
            reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    juce::File folder = juce::File::createTempFile("korvo-render-test");
    juce::String log;

    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
};

float loudest(const juce::AudioBuffer<float>& audio, int sample)
{
    return std::max(std::fabs(audio.getSample(0, sample)), std::fabs(audio.getSample(1, sample)));
}
} // namespace

// An impulse into a long echo (a 1/4 note at 120 bpm, lots of feedback): the file goes on past the input
// for as long as the echoes can be heard, and ends on the last sample at or above -120 dBFS.
TEST_F(RenderRun, TheTailOfAnImpulseEndsWhereTheEchoFallsBelowTheThreshold)
{
    juce::AudioBuffer<float> impulse(2, 24000);
    impulse.clear();
    impulse.setSample(0, 0, 0.9f);
    impulse.setSample(1, 0, 0.9f);
    writeInput("impulse.wav", impulse);
    const juce::StringArray echo { "--set", "dbDelay=0.8", "--set", "dbDelayL3=0", "--set", "dbDelayL4=1" };

    auto options = echo;
    const auto automatic = render("impulse.wav", "auto.wav", options);
    options.addArray({ "--tail", "60" });
    const auto capped = render("impulse.wav", "capped.wav", options);
    options.set(options.size() - 1, "0");
    const auto none = render("impulse.wav", "none.wav", options);

    EXPECT_EQ(none.getNumSamples(), 24000) << "--tail 0: the input's length, as before";
    ASSERT_GT(automatic.getNumSamples(), 3 * 24000) << "echoes half a second apart after the input";
    EXPECT_GE(loudest(automatic, automatic.getNumSamples() - 1), 1.0e-6f) << "it ends on the last audible sample";
    float secondEcho = 0.0f;
    for (int i = 47900; i < 48500; ++i)
        secondEcho = std::max(secondEcho, loudest(automatic, i));
    EXPECT_GT(secondEcho, 1.0e-3f) << "the echo a second after the impulse is there";
    ASSERT_EQ(capped.getNumSamples(), automatic.getNumSamples()) << "a longer cap finds the same end";
    for (int i = 0; i < automatic.getNumSamples(); i += 997)
        ASSERT_EQ(capped.getSample(0, i), automatic.getSample(0, i));

    options.set(options.size() - 1, "0.75");
    const auto capped75 = render("impulse.wav", "short.wav", options);
    EXPECT_GT(capped75.getNumSamples(), 24000) << "the first echo, half a second in";
    EXPECT_LE(capped75.getNumSamples(), 24000 + 36000) << "the cap holds";
}

// A stop switch changes at the very sample it names, also inside a block: a 1/8 stop held from sample 1000
// stands still and silent well before it is released at sample 48301 (in the middle of a 512-sample block),
// and the sound comes back with its fade-in from exactly that sample.
TEST_F(RenderRun, AStopChangesAtTheVerySampleItNames)
{
    juce::AudioBuffer<float> level(2, 96000);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(level.getWritePointer(c), 0.5f, level.getNumSamples());
    writeInput("level.wav", level);
    const juce::StringArray plain { "--set",   "dbDistortionEnable=0",
                                    "--set",   "dbFilterEnable=0",
                                    "--set",   "dbDelayEnable=0",
                                    "--tail",  "0",
                                    "--block", "512" };

    struct Case
    {
        const char* stop;
        int released;
    };
    const Case cases[] = { { "1/8@1000-48301", 48301 }, { "1/8@1000-1.5s", 72000 }, { "1/8@1000-1.3", 48000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stop);
        auto options = plain;
        options.addArray({ "--stop", c.stop });
        const auto out = render("level.wav", "stopped.wav", options);
        ASSERT_EQ(out.getNumSamples(), 96000);
        EXPECT_EQ(out.getSample(0, 999), 0.5f) << "untouched before the stop";
        EXPECT_EQ(out.getSample(0, c.released - 1), 0.0f) << "standing still until the release";
        EXPECT_GT(out.getSample(0, c.released), 0.0f) << "the fade-in starts at the release";
        EXPECT_LT(out.getSample(0, c.released), 0.5f);
    }
}

// The report line and file of a render, against known figures of the output.
TEST_F(RenderRun, TheReportDescribesTheOutput)
{
    juce::AudioBuffer<float> quiet(2, 48000);
    quiet.clear();
    writeInput("quiet.wav", quiet);
    render("quiet.wav", "quiet-out.wav", { "--tail", "0", "--report", file("report.json").getFullPathName() });
    EXPECT_TRUE(log.contains("report: -inf LUFS")) << log;
    const auto json = juce::JSON::parse(file("report.json"));
    EXPECT_EQ(static_cast<int>(json["lengthSamples"]), 48000);
    EXPECT_TRUE(json["integratedLoudnessLufs"].isVoid()) << "silence has no loudness";
    EXPECT_EQ(json["channels"].size(), 2);
}

namespace
{
bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumSamples() != b.getNumSamples() || a.getNumSamples() == 0)
        return false;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample(c, i) != b.getSample(c, i))
                return false;
    return true;
}

juce::AudioBuffer<float> noiseBursts()
{
    juce::AudioBuffer<float> audio(2, 48000);
    juce::Random random(5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample(c, i, (i / 4000) % 2 == 0 ? 0.6f * (random.nextFloat() - 0.5f) : 0.0f);
    return audio;
}

juce::MemoryBlock cutShort(const juce::File& file, size_t size)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    bytes.setSize(size);
    return bytes;
}

// A preset written through JUCE's VST3 hosting, as a DAW writes one.
juce::MemoryBlock presetFromAHost(const std::function<void(juce::AudioPluginInstance&)>& settle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, KORVO_VST3_BUNDLE);
    juce::String error;
    auto plugin = types.isEmpty() ? nullptr : format.createInstanceFromDescription(*types[0], kRate, 512, error);
    if (plugin == nullptr)
        return {};
    settle(*plugin);
    struct Presets : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    } presets;
    plugin->getExtensions(presets);
    return presets.preset;
}
} // namespace

// A sound saved with --save-state renders the same again with --state alone, and so does a host's
// .vstpreset of the same settings; a preset of another plug-in, a damaged one and a stranger's file are
// refused with the reason, and nothing is written.
TEST_F(RenderRun, SavedStatesAndHostPresetsBringTheSoundBack)
{
    writeInput("bursts.wav", noiseBursts());
    const juce::StringArray settings {
        "--set", "dbDelay=0.7", "--set", "dbDelayRev=1", "--set", "dbFilter=0.2", "--set", "dbDistortion=0.4", "--tail",
        "0"
    };
    auto options = settings;
    options.addArray({ "--save-state", file("sound.state").getFullPathName() });
    const auto direct = render("bursts.wav", "direct.wav", options);
    const auto again =
        render("bursts.wav", "again.wav", { "--tail", "0", "--state", file("sound.state").getFullPathName() });
    EXPECT_TRUE(sameSamples(direct, again)) << "--state brings back what --save-state wrote";
    const auto plain = render("bursts.wav", "plain.wav", { "--tail", "0" });
    EXPECT_FALSE(sameSamples(direct, plain)) << "the settings are heard";

    const auto preset = presetFromAHost(
        [](juce::AudioPluginInstance& plugin)
        {
            const std::pair<int, float> values[] = { { 12, 0.7f }, { 16, 1.0f }, { 8, 0.2f }, { 5, 0.4f } };
            for (const auto& [index, value] : values)
                plugin.getParameters()[index]->setValueNotifyingHost(value);
        });
    ASSERT_GT(preset.getSize(), 48u);
    ASSERT_TRUE(file("host.vstpreset").replaceWithData(preset.getData(), preset.getSize()));
    const auto fromPreset =
        render("bursts.wav", "preset.wav", { "--tail", "0", "--state", file("host.vstpreset").getFullPathName() });
    EXPECT_TRUE(sameSamples(direct, fromPreset)) << "a host's preset of the same settings sounds the same";

    auto foreign = preset;
    static_cast<char*>(foreign.getData())[10] =
        static_cast<char>(static_cast<char*>(foreign.getData())[10] == 'A' ? 'B' : 'A');
    auto damaged = preset;
    damaged.setSize(60);
    struct Refusal
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* reason;
    };
    const Refusal refusals[] = {
        { "foreign.vstpreset", foreign, "another plug-in" },
        { "damaged.vstpreset", damaged, "damaged" },
        { "text.state", juce::MemoryBlock("hello", 5), "neither Korvo's saved state nor a VST3 preset" },
        { "cut.state", cutShort(file("sound.state"), 12), "damaged" },
    };
    for (const auto& r : refusals)
    {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(file(r.name).replaceWithData(r.bytes.getData(), r.bytes.getSize()));
        EXPECT_EQ(run("bursts.wav", "refused.wav", { "--state", file(r.name).getFullPathName() }), 1);
        EXPECT_TRUE(log.contains(r.reason)) << log;
        EXPECT_FALSE(file("refused.wav").exists());
    }
    EXPECT_EQ(run("bursts.wav", "refused.wav", { "--state", file("missing.state").getFullPathName() }), 1);
    EXPECT_TRUE(log.contains("cannot read the state")) << log;
}

// A batch renders each file exactly as a render of that file alone would, goes on past a file that
// fails, and says which one did.
TEST_F(RenderRun, ABatchEqualsSingleRendersAndListsItsFailures)
{
    writeInput("bursts.wav", noiseBursts());
    juce::AudioBuffer<float> impulse(2, 30000);
    impulse.clear();
    impulse.setSample(0, 100, 0.8f);
    writeInput("impulse.wav", impulse);
    ASSERT_TRUE(file("broken.wav").replaceWithText("not audio"));
    const juce::StringArray shared { "--set", "dbDelay=0.6", "--stop", "1/4@9000-20000", "--block", "333" };

    auto batch = shared;
    batch.addArray({ file("bursts.wav").getFullPathName(), file("broken.wav").getFullPathName(),
                     file("impulse.wav").getFullPathName(), "--output-dir", file("out").getFullPathName(), "--report",
                     file("batch.json").getFullPathName() });
    EXPECT_EQ(runWith(batch), 1) << "a file failed";
    EXPECT_TRUE(log.contains("broken.wav: FAILED: cannot read")) << log;
    EXPECT_TRUE(log.contains("batch: 2 rendered, 1 failed")) << log;

    for (const char* name : { "bursts", "impulse" })
    {
        SCOPED_TRACE(name);
        const auto alone = render(juce::String(name) + ".wav", juce::String(name) + "-alone.wav", shared);
        EXPECT_TRUE(sameSamples(alone, readWav(file("out").getChildFile(juce::String(name) + ".wav"))));
        EXPECT_TRUE(file("out").getChildFile(juce::String(name) + ".json").existsAsFile());
    }
    EXPECT_FALSE(file("out").getChildFile("broken.wav").exists());
    const auto listed = juce::JSON::parse(file("batch.json"));
    ASSERT_EQ(listed.size(), 3);
    EXPECT_FALSE(static_cast<bool>(listed[1]["ok"]));
    EXPECT_TRUE(listed[2]["report"]["integratedLoudnessLufs"].isDouble());

    // A folder that cannot be made is refused before anything runs.
    EXPECT_EQ(runWith({ file("bursts.wav").getFullPathName(), "--output-dir",
                        file("bursts.wav").getChildFile("inside").getFullPathName() }),
              1);
    EXPECT_TRUE(log.contains("not writable")) << log;
}

// The EBU's reference (Tech 3341, case 1): a 1 kHz sine at -23 dBFS in both channels measures -23.0 LUFS.
TEST(RenderReport, MeasuresLoudnessPeaksAndOvers)
{
    juce::AudioBuffer<float> sine(2, 20 * 48000);
    const double amplitude = std::pow(10.0, -23.0 / 20.0);
    for (int i = 0; i < sine.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            sine.setSample(c, i,
                           static_cast<float>(amplitude * std::sin(2.0 * 3.141592653589793 * 1000.0 * i / 48000.0)));
    auto report = korvo::render::measure(sine, 48000.0, 0.5);
    EXPECT_NEAR(report.integratedLoudness, -23.0, 0.1);
    for (const auto& channel : report.channels)
    {
        EXPECT_NEAR(20.0 * std::log10(channel.peak), -23.0, 0.01);
        EXPECT_NEAR(20.0 * std::log10(channel.truePeak), -23.0, 0.1);
        EXPECT_NEAR(20.0 * std::log10(channel.rms), -26.01, 0.01);
        EXPECT_EQ(channel.overFullScale, 0);
        EXPECT_EQ(channel.overMinusOne, 0);
    }
    EXPECT_NEAR(report.realtimeFactor, 40.0, 1e-9);

    // Three samples past full scale on the left, one between -1 dBFS and 0 dBFS on the right.
    sine.setSample(0, 100, 1.2f);
    sine.setSample(0, 200, -1.01f);
    sine.setSample(0, 300, 1.0001f);
    sine.setSample(1, 400, 0.95f);
    report = korvo::render::measure(sine, 48000.0, 0.5);
    EXPECT_EQ(report.channels[0].overFullScale, 3);
    EXPECT_EQ(report.channels[0].overMinusOne, 3);
    EXPECT_EQ(report.channels[1].overFullScale, 0);
    EXPECT_EQ(report.channels[1].overMinusOne, 1);
    EXPECT_TRUE(korvo::render::summaryLine(report).contains("3 samples over 0 dBFS, 4 over -1 dBFS"));
}

// Both sides of the picture share one time axis (a render with a tail is longer than its input), the
// stops are marked on the output where they fall, and the spectrogram's colour scale is drawn.
TEST(RenderPlot, SharesOneTimeAxisMarksTheStopsAndShowsItsScale)
{
    juce::AudioBuffer<float> input(2, 48000), output(2, 96000);
    for (auto* audio : { &input, &output })
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill(audio->getWritePointer(c), 0.5f, audio->getNumSamples());
    const auto picture = korvo::render::drawRenderPlot(input, output, 48000.0, { { 72000, 96000, "1/4 stop" } });

    // Panels: 24 px margins, two columns of 564 px, waveforms from y = 24, 180 px high.
    const int column = (1200 - 3 * 24) / 2, outputLeft = 24 + column + 24, waveMiddle = 24 + 90;
    const auto panel = juce::Colour(0xff1f232b);
    EXPECT_NE(picture.getPixelAt(24 + column / 4, waveMiddle - 40), panel) << "the input's first second is drawn";
    EXPECT_EQ(picture.getPixelAt(24 + column * 3 / 4, waveMiddle - 40), panel) << "and it ends halfway";
    const auto stopLine = picture.getPixelAt(outputLeft + column * 3 / 4, waveMiddle + 60);
    EXPECT_EQ(stopLine, juce::Colour(0xffff9f1c)) << "the stop's start, three quarters along";
    EXPECT_NE(picture.getPixelAt(outputLeft + column * 3 / 4 - 3, waveMiddle + 60), stopLine);

    const int legendY = 24 + 180 + 24 + 260 + 18 + 4 + 6;
    EXPECT_EQ(picture.getPixelAt(outputLeft, legendY), korvo::render::spectrogramColour(0.0f));
    EXPECT_EQ(picture.getPixelAt(outputLeft + column / 2 - 1, legendY), korvo::render::spectrogramColour(1.0f));
}
