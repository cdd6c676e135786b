#include "tools/render/RenderOptions.h"

#include "plugin/ParameterTable.h"

namespace korvo::render
{
namespace
{
std::optional<double> parseNumber(const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || !trimmed.containsOnly("0123456789.-+eE"))
        return std::nullopt;
    const double value = trimmed.getDoubleValue();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

int parameterIndexOf(const juce::String& id)
{
    return parameterIndex(std::string_view(id.toRawUTF8()));
}

// "dbDelay=0.5": a level from 0 to 1, or a switch as 0/1 (or off/on).
std::optional<ParameterSetting> parseSetting(const juce::String& text, juce::String& error)
{
    const auto id = text.upToFirstOccurrenceOf("=", false, false).trim();
    const auto valueText = text.fromFirstOccurrenceOf("=", false, false).trim();
    if (!text.contains("="))
    {
        error = "--set needs ID=VALUE, got '" + text + "'";
        return std::nullopt;
    }
    const int index = parameterIndexOf(id);
    if (index < 0)
    {
        error = "unknown parameter ID '" + id + "' (IDs are like dbDelay, dbFilter, dbDelayL2)";
        return std::nullopt;
    }
    const auto& info = kParameters[static_cast<size_t>(index)];

    std::optional<double> value;
    if (isSwitch(info) && (valueText == "on" || valueText == "off"))
        value = valueText == "on" ? 1.0 : 0.0;
    else
        value = parseNumber(valueText);

    if (!value)
    {
        error = "value '" + valueText + "' for " + id + " is not a number";
        return std::nullopt;
    }
    if (*value < 0.0 || *value > 1.0 || (isSwitch(info) && *value != 0.0 && *value != 1.0))
    {
        error = "value " + valueText + " for " + id + " is out of range (" +
                (isSwitch(info) ? "a switch takes 0 or 1" : "a level runs from 0 to 1") + ")";
        return std::nullopt;
    }
    return ParameterSetting { index, static_cast<float>(*value) };
}

// "1/4@2.5" or "1/4@2.5-6": a stop length held from a time to another, in seconds.
std::optional<StopEngagement> parseStop(const juce::String& text, juce::String& error)
{
    const auto length = text.upToFirstOccurrenceOf("@", false, false).trim();
    const auto times = text.fromFirstOccurrenceOf("@", false, false).trim();
    const char* id = length == "1/8"   ? "dbStop1_8"
                     : length == "1/4" ? "dbStop1_4"
                     : length == "1/2" ? "dbStop1_2"
                                       : nullptr;
    if (id == nullptr || !text.contains("@"))
    {
        error = "--stop needs LENGTH@START[-END] with LENGTH 1/8, 1/4 or 1/2 and times in seconds, got '" + text + "'";
        return std::nullopt;
    }
    const auto start = parseNumber(times.upToFirstOccurrenceOf("-", false, false));
    std::optional<double> end;
    if (times.contains("-"))
    {
        end = parseNumber(times.fromFirstOccurrenceOf("-", false, false));
        if (!end)
        {
            error = "bad end time in --stop '" + text + "'";
            return std::nullopt;
        }
    }
    if (!start || *start < 0.0 || (end && *end <= *start))
    {
        error = "bad times in --stop '" + text + "' (START >= 0, END > START)";
        return std::nullopt;
    }
    return StopEngagement { parameterIndexOf(id), *start, end };
}
} // namespace

juce::String usage()
{
    return "usage: korvo-render --plugin Korvo.vst3 (--input FILE | --demo) --output OUT.wav [options]\n"
           "  --input FILE        audio to process (WAV, AIFF or FLAC)\n"
           "  --demo              process the built-in drum and bass loop (8 s at 120 bpm)\n"
           "  --output FILE       where to write the processed audio (WAV, 32-bit float)\n"
           "  --png FILE          also draw input and output waveforms and spectrograms\n"
           "  --set ID=VALUE      set a parameter before rendering (repeatable), e.g. --set dbDelay=0.5\n"
           "  --stop LEN@T0[-T1]  hold a stop switch (LEN 1/8, 1/4 or 1/2) from T0 to T1 seconds (repeatable)\n"
           "  --tempo BPM         the host tempo (default 120)\n"
           "  --block N           block size in samples (default 512)\n"
           "  --double            process in double precision (default: single)\n"
           "  --quiet             no progress bar\n";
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

        if (a == "--help" || a == "-h")
        {
            result.helpRequested = true;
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

        const juce::StringArray takesValue { "--plugin", "--input", "--output", "--png",
                                             "--set",    "--stop",  "--tempo",  "--block" };
        if (!takesValue.contains(a))
            return fail("unknown option '" + a + "'");
        const auto value = next();
        if (!value)
            return fail(a + " needs a value");

        if (a == "--plugin")
        {
            options.plugin = cwd.getChildFile(*value);
            havePlugin = true;
        }
        else if (a == "--input")
            options.input = cwd.getChildFile(*value);
        else if (a == "--output")
        {
            options.output = cwd.getChildFile(*value);
            haveOutput = true;
        }
        else if (a == "--png")
            options.plot = cwd.getChildFile(*value);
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
            if (!tempo || *tempo <= 0.0 || *tempo > 999.0)
                return fail("--tempo takes beats per minute above 0 and up to 999, got '" + *value + "'");
            options.tempo = *tempo;
        }
        else // --block
        {
            const auto block = parseNumber(*value);
            if (!block || *block < 1.0 || *block > 65536.0 || *block != std::floor(*block))
                return fail("--block takes a whole number of samples from 1 to 65536, got '" + *value + "'");
            options.blockSize = static_cast<int>(*block);
        }
    }

    if (!havePlugin)
        result.error = "--plugin is required";
    else if (!haveOutput)
        result.error = "--output is required";
    else if (demo == options.input.has_value())
        result.error = "give either --input FILE or --demo";
    else
        result.options = options;
    return result;
}
} // namespace korvo::render
