/*
 * Turns the command line into RenderOptions or a one-line error. parseArguments walks the
 * arguments once. Flags set booleans, bare words become batch inputs, and each value option is
 * parsed by a small helper that refuses bad or out-of-range values. Value options other than the
 * per-file ones are also recorded verbatim for batch children. After the walk, the gathered inputs
 * decide between a single render, a batch and an error. TimePoint::sampleAt turns a parsed moment
 * into a sample once rate and tempo are known, and parseCommandLine checks UTF-8 before anything
 * is parsed.
 */
#include "tools/render/RenderOptions.h"

#include "plugin/ParameterTable.h"
#include "plugin/SafeXml.h"

#include <cmath>

namespace korvo::render
{
namespace
{
std::optional<double> parseNumber(const juce::String& text)
{
    const auto trimmed = text.trim();
    // Only digits, signs, points and exponent letters pass, so a value with any other character is
    // refused rather than read in part.
    if (trimmed.isEmpty() || !trimmed.containsOnly("0123456789.-+eE"))
        return std::nullopt;
    const double value = trimmed.getDoubleValue();
    // An overflowing value such as "1e999" is not finite and is refused.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

int parameterIndexOf(const juce::String& id)
{
    return parameterIndex(std::string_view(id.toRawUTF8()));
}

// "dbDelay=0.5": a level from 0 to 1, or a switch as 0/1 (or off/on).
std::optional<ParameterSetting> parseSetting(const juce::String& text, juce::String& error)
{
    // The split is at the first "=": "a=b=c" gives ID "a" and value "b=c", which then fails as not
    // a number.
    const auto id = text.upToFirstOccurrenceOf("=", false, false).trim();
    const auto valueText = text.fromFirstOccurrenceOf("=", false, false).trim();
    if (!text.contains("="))
    {
        error = "--set needs ID=VALUE, got '" + text + "'";
        return std::nullopt;
    }
    const int index = parameterIndexOf(id);
    // A negative index means the table has no such ID.
    if (index < 0)
    {
        error = "unknown parameter ID '" + id + "' (IDs are like dbDelay, dbFilter, dbDelayL2)";
        return std::nullopt;
    }
    const auto& info = kParameters[static_cast<size_t>(index)];

    std::optional<double> value;
    // on/off is accepted only for switches; for a level, "on" fails as not a number.
    if (isSwitch(info) && (valueText == "on" || valueText == "off"))
        value = valueText == "on" ? 1.0 : 0.0;
    else
        value = parseNumber(valueText);

    if (!value)
    {
        error = "value '" + valueText + "' for " + id + " is not a number";
        return std::nullopt;
    }
    // dbDelay=1.5 is refused as a level. A switch given 0.5 is also refused, because a switch
    // takes only 0 or 1.
    if (*value < 0.0 || *value > 1.0 || (isSwitch(info) && *value != 0.0 && *value != 1.0))
    {
        error = "value " + valueText + " for " + id + " is out of range (" +
                (isSwitch(info) ? "a switch takes 0 or 1" : "a level runs from 0 to 1") + ")";
        return std::nullopt;
    }
    return ParameterSetting { index, static_cast<float>(*value) };
}

// "6s" or "2.5s" (seconds), "288000" (a sample), "3.1" (bar 3, beat 1 of 4/4).
std::optional<TimePoint> parseTimePoint(const juce::String& text)
{
    const auto t = text.trim();
    // The seconds suffix is checked first, so "3.1s" means 3.1 seconds, not a bar and beat.
    if (t.endsWithChar('s'))
    {
        const auto seconds = parseNumber(t.dropLastCharacters(1));
        if (!seconds || *seconds < 0.0)
            return std::nullopt;
        return TimePoint { TimePoint::Unit::seconds, *seconds };
    }
    const auto wholeNumber = [](const juce::String& s) { return s.isNotEmpty() && s.containsOnly("0123456789"); };
    if (t.containsChar('.'))
    {
        const auto bar = t.upToFirstOccurrenceOf(".", false, false), beat = t.fromFirstOccurrenceOf(".", false, false);
        // A bar of at most six digits and a beat of one digit keep getIntValue within int range.
        if (!wholeNumber(bar) || !wholeNumber(beat) || bar.length() > 6 || beat.length() > 1)
            return std::nullopt;
        const int barNumber = bar.getIntValue(), beatNumber = beat.getIntValue();
        if (barNumber < 1 || beatNumber < 1 || beatNumber > 4)
            return std::nullopt;
        // Beats are counted from 0: "3.1" gives (3 - 1) × 4 + 0 = 8 beats, and "1.1" gives 0.
        return TimePoint { TimePoint::Unit::beat, (barNumber - 1) * 4.0 + (beatNumber - 1) };
    }
    // At most 12 digits keep the sample number exact as a double.
    if (!wholeNumber(t) || t.length() > 12)
        return std::nullopt;
    return TimePoint { TimePoint::Unit::sample, static_cast<double>(t.getLargeIntValue()) };
}

// "1/4@6s", "1/4@6s-8.5s", "1/2@288000", "1/8@3.1-5.1": a stop length held from a moment to another.
std::optional<StopEngagement> parseStop(const juce::String& text, juce::String& error)
{
    const auto length = text.upToFirstOccurrenceOf("@", false, false).trim();
    const auto times = text.fromFirstOccurrenceOf("@", false, false).trim();
    // The length maps to the ID of its stop switch; anything else gives null.
    const char* id = length == "1/8"   ? "dbStop1_8"
                     : length == "1/4" ? "dbStop1_4"
                     : length == "1/2" ? "dbStop1_2"
                                       : nullptr;
    if (id == nullptr || !text.contains("@"))
    {
        error = "--stop needs LENGTH@START[-END] with LENGTH 1/8, 1/4 or 1/2, got '" + text + "'";
        return std::nullopt;
    }
    // Without "-", the whole of `times` is the start.
    const auto start = parseTimePoint(times.upToFirstOccurrenceOf("-", false, false));
    std::optional<TimePoint> end;
    if (times.contains("-"))
    {
        end = parseTimePoint(times.fromFirstOccurrenceOf("-", false, false));
        if (!end)
        {
            error = "bad end in --stop '" + text + "' (times are 6s, 288000 or 3.1)";
            return std::nullopt;
        }
    }
    if (!start)
    {
        error =
            "bad start in --stop '" + text + "' (times are 6s for seconds, 288000 for a sample, 3.1 for bar 3, beat 1)";
        return std::nullopt;
    }
    // Moments in different units are compared once the render knows its rate and tempo.
    if (end && end->unit == start->unit && end->value <= start->value)
    {
        error = "bad times in --stop '" + text + "' (END must come after START)";
        return std::nullopt;
    }
    return StopEngagement { parameterIndexOf(id), *start, end };
}

// "auto", "0" or a number of seconds.
std::optional<TailLength> parseTail(const juce::String& text)
{
    // A default TailLength means: until silent, capped by the plug-in's own tail length.
    if (text.trim() == "auto")
        return TailLength {};
    const auto seconds = parseNumber(text);
    if (!seconds || *seconds < 0.0 || *seconds > 3600.0)
        return std::nullopt;
    // 0 turns the tail off, so the render stops at the end of the input.
    if (*seconds == 0.0)
        return TailLength { false, std::nullopt };
    // A positive value sets the cap: "10" means until silent, but for at most 10 s.
    return TailLength { true, *seconds };
}
} // namespace

juce::int64 TimePoint::sampleAt(double sampleRate, double tempo) const
{
    switch (unit)
    {
    case Unit::seconds:
        // 6 s at 48000 Hz gives sample 288000.
        return static_cast<juce::int64>(std::llround(value * sampleRate));
    case Unit::sample:
        return static_cast<juce::int64>(value);
    case Unit::beat:
        break;
    }
    // Beats become seconds at 60 / tempo each. "3.1" is 8 beats, which at 120 bpm is 4 s, or
    // sample 192000 at 48000 Hz.
    return static_cast<juce::int64>(std::llround(value * 60.0 / tempo * sampleRate));
}

juce::String usage()
{
    return "usage: korvo-render --plugin Korvo.vst3 (--input FILE | --demo) --output OUT.wav [options]\n"
           "       korvo-render --plugin Korvo.vst3 FILE... --output-dir DIR [options]\n"
           "  FILE... --output-dir DIR  render each file into DIR/NAME.wav with its report DIR/NAME.json, on\n"
           "                      every core, each exactly as a render of that file alone; --report FILE.json\n"
           "                      then lists the whole batch\n"
           "  --input FILE        audio to process (WAV, AIFF or FLAC)\n"
           "  --demo              process the built-in drum and bass loop (8 s at 120 bpm)\n"
           "  --output FILE       where to write the processed audio (WAV, 32-bit float)\n"
           "  --png FILE          also draw input and output (waveforms, spectrograms with their dB scale) on\n"
           "                      one time axis, with the stops marked\n"
           "  --state FILE        load a saved sound first: the plug-in's own state (see --save-state) or a\n"
           "                      VST3 preset (.vstpreset) a host wrote\n"
           "  --set ID=VALUE      set a parameter before rendering (repeatable), e.g. --set dbDelay=0.5\n"
           "  --save-state FILE   write the plug-in's state after --state and --set, to render the same again\n"
           "  --stop LEN@T0[-T1]  hold a stop switch (LEN 1/8, 1/4 or 1/2) from T0 to T1 (repeatable); a time is\n"
           "                      6s or 2.5s (seconds), 288000 (a sample) or 3.1 (bar 3, beat 1 at the tempo);\n"
           "                      the switch changes at that very sample\n"
           "  --tail auto|SEC|0   go on past the input until the output stays below -120 dBFS (auto: for at\n"
           "                      most the plug-in's tail length; SEC: at most that long; 0: stop at the end)\n"
           "  --report FILE.json  measure the output (peak, true peak, RMS, loudness, overs) into FILE.json\n"
           "  --tempo BPM         the host tempo (default 120)\n"
           "  --block N           block size in samples (default 512)\n"
           "  --double            process in double precision (default: single)\n"
           "  --quiet             no progress bar\n"
           "  --help              print this help\n"
           "  --version           print korvo-render's version\n";
}

ParseResult parseArguments(const juce::StringArray& arguments)
{
    ParseResult result;
    RenderOptions options;
    bool demo = false, havePlugin = false, haveOutput = false;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& a = arguments[i];
        // next advances i past the value, so the value is not read again as an option. It gives
        // nullopt when no argument is left.
        const auto next = [&]() -> std::optional<juce::String>
        {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        const auto fail = [&](const juce::String& message)
        {
            result.error = message;
            return result;
        };

        // Help and version return at once, before later arguments are checked.
        if (a == "--help" || a == "-h")
        {
            result.helpRequested = true;
            return result;
        }
        if (a == "--version")
        {
            result.versionRequested = true;
            return result;
        }
        if (a == "--demo")
        {
            demo = true;
            continue;
        }
        if (a == "--double")
        {
            options.doublePrecision = true;
            continue;
        }
        if (a == "--quiet")
        {
            options.quiet = true;
            continue;
        }
        // Any word without a leading "-" is a batch input, resolved against the working folder.
        if (!a.startsWith("-"))
        {
            options.batchInputs.add(cwd.getChildFile(a));
            continue;
        }

        const juce::StringArray takesValue { "--plugin", "--input",      "--output",    "--png",  "--set",
                                             "--stop",   "--tempo",      "--block",     "--tail", "--report",
                                             "--state",  "--save-state", "--output-dir" };
        // Anything else starting with "-" is an unknown option.
        if (!takesValue.contains(a))
            return fail("unknown option '" + a + "'");
        const auto value = next();
        if (!value)
            return fail(a + " needs a value");

        // What each render of a batch is given as it is: everything but the files of the batch itself.
        if (!juce::StringArray { "--input", "--output", "--output-dir", "--report", "--png", "--save-state" }.contains(
                a))
            options.sharedArguments.addArray({ a, *value });

        if (a == "--plugin")
        {
            options.plugin = cwd.getChildFile(*value);
            havePlugin = true;
        }
        else if (a == "--output-dir")
            options.outputDirectory = cwd.getChildFile(*value);
        else if (a == "--input")
            options.input = cwd.getChildFile(*value);
        else if (a == "--output")
        {
            options.output = cwd.getChildFile(*value);
            haveOutput = true;
        }
        else if (a == "--png")
            options.plot = cwd.getChildFile(*value);
        else if (a == "--report")
            options.report = cwd.getChildFile(*value);
        else if (a == "--state")
            options.state = cwd.getChildFile(*value);
        else if (a == "--save-state")
            options.saveState = cwd.getChildFile(*value);
        else if (a == "--tail")
        {
            const auto tail = parseTail(*value);
            if (!tail)
                return fail("--tail takes auto, 0 or seconds up to 3600, got '" + *value + "'");
            options.tail = *tail;
        }
        else if (a == "--set")
        {
            juce::String error;
            const auto setting = parseSetting(*value, error);
            if (!setting)
                return fail(error);
            options.settings.push_back(*setting);
        }
        else if (a == "--stop")
        {
            juce::String error;
            const auto stop = parseStop(*value, error);
            if (!stop)
                return fail(error);
            options.stops.push_back(*stop);
        }
        else if (a == "--tempo")
        {
            const auto tempo = parseNumber(*value);
            // The tempo must lie above 0 and at most 999.
            if (!tempo || *tempo <= 0.0 || *tempo > 999.0)
                return fail("--tempo takes beats per minute above 0 and up to 999, got '" + *value + "'");
            options.tempo = *tempo;
        }
        else // --block
        {
            const auto block = parseNumber(*value);
            // The block size must be a whole number: "512.5" is refused.
            if (!block || *block < 1.0 || *block > 65536.0 || *block != std::floor(*block))
                return fail("--block takes a whole number of samples from 1 to 65536, got '" + *value + "'");
            options.blockSize = static_cast<int>(*block);
        }
    }

    // --double is a flag that the loop does not record, so it is appended here.
    if (options.doublePrecision)
        options.sharedArguments.add("--double");
    // An --input given beside bare files joins the batch at the front: "--input a.wav b.wav" gives
    // [a, b]. Resetting the input keeps it from being added again below.
    if (options.input && !options.batchInputs.isEmpty())
    {
        options.batchInputs.insert(0, *options.input);
        options.input.reset();
    }

    if (!havePlugin)
        result.error = "--plugin is required";
    else if (options.outputDirectory || options.batchInputs.size() > 1)
    {
        // The input is only still set here when no bare files were given, as in "--input a.wav
        // --output-dir out".
        if (options.input)
            options.batchInputs.add(*options.input);
        if (!options.outputDirectory)
            result.error = "several inputs need --output-dir DIR";
        else if (options.batchInputs.isEmpty() || demo)
            result.error = "--output-dir renders the input files given (not --demo)";
        else if (haveOutput || options.plot || options.saveState)
            result.error = "--output, --png and --save-state name one file: not with --output-dir";
        else
        {
            options.input.reset();
            result.options = options;
        }
    }
    else if (!options.batchInputs.isEmpty())
    {
        // A single bare file acts as --input.
        options.input = options.batchInputs.getFirst();
        options.batchInputs.clear();
        if (!haveOutput)
            result.error = "--output is required";
        else if (demo)
            result.error = "give either --input FILE or --demo";
        else
            result.options = options;
    }
    else if (!haveOutput)
        result.error = "--output is required";
    else if (demo == options.input.has_value())
        result.error = "give either --input FILE or --demo";
    else
        result.options = options;
    return result;
}
ParseResult parseCommandLine(const std::vector<std::string>& arguments)
{
    juce::StringArray strings;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Arguments are numbered from 1 in the message.
        if (!korvo::isStrictUtf8(argument.data(), static_cast<int>(argument.size())))
        {
            ParseResult refused;
            refused.error = "argument " + juce::String(static_cast<int>(i) + 1) + " is not valid UTF-8 text";
            return refused;
        }
        strings.add(juce::String::fromUTF8(argument.data(), static_cast<int>(argument.size())));
    }
    return parseArguments(strings);
}
} // namespace korvo::render
