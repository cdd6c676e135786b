/*
 * Feeds whole command lines to parseArguments and parseCommandLine and checks the parsed options
 * or the refusal text. Settings turn parameter IDs into plug-in parameter indices. Stops pair a
 * note length with a start and an optional end, which sampleAt turns into a sample for a given
 * rate and tempo. The tail runs until silence unless told otherwise. Several positional files with
 * --output-dir form a batch that keeps the other arguments for every file. Each refusal leaves
 * options empty and puts its reason in error.
 */
#include "tools/render/RenderOptions.h"

#include <gtest/gtest.h>

using korvo::render::parseArguments;

namespace
{
juce::StringArray args(std::initializer_list<const char*> list)
{
    juce::StringArray a;
    for (const char* s : list)
        a.add(s);
    return a;
}
} // namespace

TEST(RenderOptions, ReadsAFullCommandLine)
{
    const auto result = parseArguments(args(
        { "--plugin", "/p/Korvo.vst3", "--input", "/in.wav",     "--output", "/o.wav",        "--png",   "/o.png",
          "--set",    "dbDelay=0.5",   "--set",   "dbDelayL2=1", "--set",    "dbDelayRev=on", "--stop",  "1/4@2.5s-6s",
          "--stop",   "1/8@7.2",       "--tempo", "128",         "--block",  "256",           "--double" }));
    ASSERT_TRUE(result.options) << result.error;
    const auto& o = *result.options;
    EXPECT_EQ(o.plugin.getFullPathName(), "/p/Korvo.vst3");
    EXPECT_EQ(o.input->getFullPathName(), "/in.wav");
    ASSERT_EQ(o.settings.size(), 3u);
    // The IDs resolve to indices 12, 18 and 16, and the word "on" reads as 1.
    EXPECT_EQ(o.settings[0].parameterIndex, 12);
    EXPECT_EQ(o.settings[0].value, 0.5f);
    EXPECT_EQ(o.settings[1].parameterIndex, 18);
    EXPECT_EQ(o.settings[2].parameterIndex, 16);
    EXPECT_EQ(o.settings[2].value, 1.0f);
    ASSERT_EQ(o.stops.size(), 2u);
    EXPECT_EQ(o.stops[0].parameterIndex, 2);
    // Seconds ignore the tempo: 2.5 s × 48000 = 120000 and 6 s × 48000 = 288000.
    EXPECT_EQ(o.stops[0].start.sampleAt(48000.0, 128.0), 120000);
    EXPECT_EQ(o.stops[0].end->sampleAt(48000.0, 128.0), 288000);
    EXPECT_FALSE(o.stops[1].end.has_value());
    EXPECT_TRUE(o.tail.untilSilent) << "the tail is on unless asked otherwise";
    EXPECT_FALSE(o.tail.capSeconds.has_value());
    EXPECT_FALSE(o.report.has_value());
    EXPECT_EQ(o.tempo, 128.0);
    EXPECT_EQ(o.blockSize, 256);
    EXPECT_TRUE(o.doublePrecision);
}

TEST(RenderOptions, RefusesWhatItCannotDoWithAClearReason)
{
    struct Case
    {
        std::initializer_list<const char*> arguments;
        const char* reason;
    };
    // Each case is valid apart from one argument, so that argument decides the reason. A setting
    // of 1.5 is out of range, and dbDelayRev refuses 0.5 although it takes 1 and "on". A 1/3
    // length is not accepted. An end at 2 s before a start at 3 s is bad times. Bar 0, beat 5 of a
    // four-beat bar and negative seconds are all bad starts. When --plugin has no value, "needs a
    // value" is reported rather than the missing --output.
    const Case cases[] = {
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--set", "dbVolume=1" }, "unknown parameter ID" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--set", "dbDelay=1.5" }, "out of range" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--set", "dbDelayRev=0.5" }, "out of range" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--set", "dbDelay=loud" }, "not a number" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--set", "dbDelay" }, "ID=VALUE" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", "1/3@1" }, "LENGTH@START" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", "1/4@3s-2s" }, "bad times" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", "1/4@0.1" }, "bad start" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", "1/4@2.5" }, "bad start" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", "1/4@-1s" }, "bad start" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", "1/4@1s-soon" }, "bad end" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--tail", "forever" }, "--tail" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--tail", "-3" }, "--tail" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--tempo", "0" }, "--tempo" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--block", "0" }, "--block" },
        { { "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--loud" }, "unknown option" },
        { { "--plugin", "k.vst3", "--demo" }, "--output is required" },
        { { "--demo", "--output", "o.wav" }, "--plugin is required" },
        { { "--plugin", "k.vst3", "--output", "o.wav" }, "--input FILE or --demo" },
        { { "--plugin", "k.vst3", "--demo", "--input", "a.wav", "--output", "o.wav" }, "--input FILE or --demo" },
        { { "--plugin" }, "needs a value" },
        { { "--plugin", "k.vst3", "a.wav", "b.wav", "--output", "o.wav" }, "several inputs need --output-dir" },
        { { "--plugin", "k.vst3", "a.wav", "--output-dir", "d", "--png", "p.png" }, "not with --output-dir" },
        { { "--plugin", "k.vst3", "--demo", "--output-dir", "d" }, "not --demo" },
    };
    for (const auto& c : cases)
    {
        const auto result = parseArguments(args(c.arguments));
        EXPECT_FALSE(result.options.has_value()) << c.reason;
        EXPECT_TRUE(result.error.contains(c.reason)) << "got: " << result.error;
    }
}

// The three ways to name the moment a stop switch changes, and where each falls.
TEST(RenderOptions, StopTimesInSecondsSamplesAndBarsFallOnTheirSample)
{
    struct Case
    {
        const char* stop;
        double sampleRate, tempo;
        juce::int64 start;
    };
    // A plain integer is a sample, and an s suffix is seconds, so 0.0001 s × 48000 = 4.8 lands on
    // 5. BAR.BEAT counts from 1.1 in four-beat bars: 3.2 at 90 bpm is 9 beats × 2/3 s = 6 s =
    // 264600 at 44.1 kHz, and 4.1 at 120 bpm is 12 beats × 0.5 s = 288000 at 48 kHz.
    const Case cases[] = {
        { "1/4@6s", 48000.0, 120.0, 288000 },  { "1/4@288000", 48000.0, 120.0, 288000 },
        { "1/4@4.1", 48000.0, 120.0, 288000 }, { "1/4@1.1", 44100.0, 90.0, 0 },
        { "1/4@3.2", 44100.0, 90.0, 264600 },  { "1/4@0.0001s", 48000.0, 120.0, 5 },
        { "1/2@1.5s", 44100.0, 120.0, 66150 }, { "1/8@17", 96000.0, 60.0, 17 },
    };
    for (const auto& c : cases)
    {
        const auto result =
            parseArguments(args({ "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--stop", c.stop }));
        ASSERT_TRUE(result.options) << c.stop << ": " << result.error;
        EXPECT_EQ(result.options->stops.at(0).start.sampleAt(c.sampleRate, c.tempo), c.start) << c.stop;
    }
}

TEST(RenderOptions, TailIsAutomaticAFixedCapOrOff)
{
    const auto tail = [](const char* value)
    {
        return parseArguments(args({ "--plugin", "k.vst3", "--demo", "--output", "o.wav", "--tail", value }))
            .options->tail;
    };
    EXPECT_TRUE(tail("auto").untilSilent);
    EXPECT_FALSE(tail("auto").capSeconds.has_value());
    // A number caps the tail but still lets it end early at silence, while 0 turns the tail off
    // instead of capping it at zero.
    EXPECT_TRUE(tail("12.5").untilSilent);
    EXPECT_EQ(tail("12.5").capSeconds, 12.5);
    EXPECT_FALSE(tail("0").untilSilent);
}

TEST(RenderOptions, ABatchTakesItsFilesAndSharesEverythingElse)
{
    const auto result =
        parseArguments(args({ "--plugin", "/p/Korvo.vst3", "/in/a.wav", "--set", "dbDelay=0.5", "/in/b.flac",
                              "--output-dir", "/out", "--tail", "2", "--report", "/out/all.json" }));
    ASSERT_TRUE(result.options) << result.error;
    const auto& o = *result.options;
    // Only positional files become batch inputs, in order. The other arguments, apart from
    // --output-dir and --report, are kept in sharedArguments in their original order.
    ASSERT_EQ(o.batchInputs.size(), 2);
    EXPECT_EQ(o.batchInputs[1].getFullPathName(), "/in/b.flac");
    EXPECT_EQ(o.outputDirectory->getFullPathName(), "/out");
    EXPECT_EQ(o.sharedArguments,
              juce::StringArray({ "--plugin", "/p/Korvo.vst3", "--set", "dbDelay=0.5", "--tail", "2" }));

    const auto single = parseArguments(args({ "--plugin", "k.vst3", "/in/a.wav", "--output", "o.wav" }));
    ASSERT_TRUE(single.options) << single.error;
    EXPECT_EQ(single.options->input->getFullPathName(), "/in/a.wav") << "one file without --output-dir is a render";
    EXPECT_TRUE(single.options->batchInputs.isEmpty());
}

// Found by fuzzing: JUCE's strings assume valid UTF-8, and reading a broken sequence inside a --stop
// argument ran past the end of the argument. Such an argument is refused by its place, and valid non-ASCII
// text still passes.
TEST(RenderOptions, AnArgumentThatIsNotUtf8IsRefusedByItsPlace)
{
    // The fourth argument, counting from 1, holds byte 0x80, which cannot begin a UTF-8 sequence.
    // The refusal names that argument even though --output is missing too.
    const auto broken =
        korvo::render::parseCommandLine({ "--plugin", "KdbDelay=0.5", "--stop", "1/4@3.1\x80--tempo", "90" });
    EXPECT_FALSE(broken.options.has_value());
    EXPECT_TRUE(broken.error.contains("argument 4 is not valid UTF-8")) << broken.error;

    // A well-formed two-byte sequence inside a file name is accepted and reaches `input`.
    const auto accented =
        korvo::render::parseCommandLine({ "--plugin", "k.vst3", "--input", "caf\xc3\xa9.wav", "--output", "o.wav" });
    ASSERT_TRUE(accented.options.has_value()) << accented.error;
    EXPECT_TRUE(accented.options->input->getFileName().startsWith("caf"));
}
