// korvo-soak: drives one instance of a Korvo VST3 through JUCE's VST3 hosting for as long as you like,
// the way hosts and musicians do (random block sizes, automation and filter sweeps, tempo changes, saves
// and damaged restores, new rates and block sizes, bypass, the window opened and closed), and checks
// every block: finite output that stays within +12 dBFS (and counts what the limiter's attack lets past
// +6 dBFS), pass-through when switched off or bypassed, restores that give back every parameter.
#include "tools/KeepPluginsOffline.h"
#include "tools/soak/SoakRun.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Printed to stdout for --help and after the error to stderr when parsing fails; the defaults it
// lists are those set in parse and SoakOptions.
const char* const kUsage = R"(usage: korvo-soak --plugin BUNDLE [--seconds N] [--seed N] [--blocks N] [--no-window]

  --plugin BUNDLE  the Korvo.vst3 bundle to load
  --seconds N      how long to run, in seconds of wall-clock time (default 60)
  --seed N         the seed of every random choice (default: taken from the clock, and printed)
  --blocks N       stop after N blocks instead: with the seed of a failed run, replays it exactly
  --no-window      never open the window (the window needs an X display; without DISPLAY none opens)
)";

// A non-empty error means the options are incomplete and main must not run with them.
struct Parsed
{
    korvo::soak::SoakOptions options;
    juce::String error;
};

// Every flag except --no-window takes the next argument as its value, so the loop advances two
// places for them: with "--plugin K.vst3 --seconds 30", i visits 0 and 2 only. The first error
// ends parsing at once.
Parsed parse(const juce::StringArray& arguments)
{
    Parsed parsed;
    auto& o = parsed.options;
    // The clock seed is printed at the start and in the summary, so a run seeded this way can
    // still be replayed with --seed.
    o.seed = juce::Time::currentTimeMillis() % 1000000007;
    // Windows are on by default only when DISPLAY is set and non-empty; no argument can turn them
    // on, only --no-window off.
    o.openWindows = juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& a = arguments[i];
        // A flag in the last place gets an empty value and is reported as missing one, except
        // --no-window, which needs none.
        const bool hasValue = i + 1 < arguments.size();
        const auto value = hasValue ? arguments[i + 1] : juce::String();
        // An unknown flag, or a known one with a rejected value such as "--seconds 0" or "--seed
        // -3", falls to the final else.
        if (a == "--no-window")
            o.openWindows = false;
        else if (!hasValue)
            parsed.error = "missing value after " + a;
        else if (a == "--plugin")
            o.plugin = juce::File::getCurrentWorkingDirectory().getChildFile(value);
        else if (a == "--seconds" && value.containsOnly("0123456789.") && value.getDoubleValue() > 0.0)
            o.seconds = value.getDoubleValue();
        else if (a == "--seed" && value.containsOnly("0123456789") && value.isNotEmpty())
            o.seed = value.getLargeIntValue();
        else if (a == "--blocks" && value.containsOnly("0123456789") && value.getLargeIntValue() > 0)
            o.maxBlocks = value.getLargeIntValue();
        else
            parsed.error = "cannot use " + a + " " + value;
        if (parsed.error.isNotEmpty())
            return parsed;
        if (a != "--no-window")
            ++i;
    }
    // A default File means --plugin never appeared.
    if (o.plugin == juce::File())
        parsed.error = "--plugin is required";
    return parsed;
}

// Sample counts are per channel, so the total above +6 dBFS is out of samples × 2. The -200 dB
// floor prints a silent peak as -200 rather than minus infinity.
void print(const korvo::soak::SoakSummary& s, const korvo::soak::SoakOptions& o)
{
    std::cout << "blocks " << s.blocks << ", samples " << s.samples << " (" << juce::String(s.audioSeconds, 1)
              << " s of audio), prepares " << s.prepares << ", restores " << s.restores << " (+ " << s.damagedRestores
              << " damaged), windows " << s.windows << ", non-finite inputs " << s.nonFiniteInputs
              << ", blocks switched off or bypassed " << s.passThroughBlocks << "\n"
              << "peak " << juce::String(juce::Decibels::gainToDecibels(s.peak, -200.0), 2) << " dBFS ("
              << juce::String(s.peak, 4) << ")" << (s.peakWhere.empty() ? "" : ", " + s.peakWhere) << "\n"
              << "samples above +6 dBFS in the limiter's attack: " << s.samplesAboveLimiterCeiling << " of "
              << s.samples * 2 << "\n";
    if (!s.eventsBeforePeak.empty())
    {
        std::cout << "what happened just before the peak:\n";
        for (const auto& event : s.eventsBeforePeak)
            std::cout << "  " << event << "\n";
    }
    if (s.failure.empty())
    {
        std::cout << "soak passed, seed " << o.seed << "\n";
        return;
    }
    std::cout << "SOAK FAILED: " << s.failure << "\nwhat happened just before:\n";
    for (const auto& event : s.lastEvents)
        std::cout << "  " << event << "\n";
    // The replay line keeps the seed and the window choice and asks for s.blocks + 1 blocks.
    std::cout << "replay with: korvo-soak --plugin " << o.plugin.getFullPathName() << " --seed " << o.seed
              << " --blocks " << s.blocks + 1 << (o.openWindows ? "" : " --no-window") << "\n";
}
} // namespace

// Exit codes: 0 for a pass or --help, 2 for bad arguments, 1 for a failed soak.
int main(int argc, char* argv[])
{
    korvo::tools::keepPluginsOffline();
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    // --help wins wherever it appears, even where it would be a flag's value.
    if (arguments.contains("--help"))
    {
        std::cout << kUsage;
        return 0;
    }
    const auto parsed = parse(arguments);
    if (parsed.error.isNotEmpty())
    {
        std::cerr << "korvo-soak: " << parsed.error << "\n" << kUsage;
        return 2;
    }

    // JUCE is initialised only after the arguments are accepted. It stays alive until main
    // returns, covering both the run and the printed summary.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto& options = parsed.options;
    std::cout << "soaking " << options.plugin.getFullPathName() << " with seed " << options.seed << " for "
              << (options.maxBlocks > 0 ? juce::String(options.maxBlocks) + " blocks"
                                        : juce::String(options.seconds, 0) + " s")
              << (options.openWindows ? ", window included" : ", no window") << std::endl;
    const auto summary = korvo::soak::runSoak(options);
    print(summary, options);
    return summary.failure.empty() ? 0 : 1;
}
