#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace korvo::render
{
// A moment of the render: in seconds ("6s"), a sample ("288000") or a bar and beat of 4/4 at the
// render's tempo ("3.1": bar 3, beat 1; beats counted from 0 in `value`).
struct TimePoint
{
    enum class Unit
    {
        seconds,
        sample,
        beat
    };
    Unit unit;
    double value;

    // The sample the moment falls on.
    juce::int64 sampleAt(double sampleRate, double tempo) const;
};

// A stop switch held on from `start` to `end` (to the end of the render when end is absent).
struct StopEngagement
{
    int parameterIndex;
    TimePoint start;
    std::optional<TimePoint> end;
};

// How far past the end of the input the render goes: until the output has stayed below -120 dBFS for a
// while (at most `capSeconds`, or the plug-in's own tail length when absent), or not at all.
struct TailLength
{
    bool untilSilent = true;
    std::optional<double> capSeconds;
};

struct ParameterSetting
{
    int parameterIndex;
    float value;
};

struct RenderOptions
{
    juce::File plugin;
    std::optional<juce::File> input; // absent: the built-in demo loop
    // A batch: several inputs rendered into one folder, each as a single render would.
    juce::Array<juce::File> batchInputs;
    std::optional<juce::File> outputDirectory;
    // The options every render of a batch shares, as given on the command line.
    juce::StringArray sharedArguments;
    juce::File output;
    std::optional<juce::File> plot;
    std::optional<juce::File> report;
    std::optional<juce::File> state;     // loaded before the --set options
    std::optional<juce::File> saveState; // written after them
    std::vector<ParameterSetting> settings;
    std::vector<StopEngagement> stops;
    TailLength tail;
    double tempo = 120.0;
    int blockSize = 512;
    bool doublePrecision = false;
    bool quiet = false;
};

struct ParseResult
{
    std::optional<RenderOptions> options;
    juce::String error; // set when options is empty
    bool helpRequested = false;
    bool versionRequested = false;
};

ParseResult parseArguments(const juce::StringArray& arguments);

// The command line as the program receives it (without the program's name): every argument must be valid
// UTF-8, which JUCE's strings assume and read past the end of an argument without; then parseArguments.
ParseResult parseCommandLine(const std::vector<std::string>& arguments);
juce::String usage();
} // namespace korvo::render
