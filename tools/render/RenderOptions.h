#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace korvo::render
{
// A stop switch held on from `start` to `end` seconds (to the end of the render when end is absent).
struct StopEngagement
{
    int parameterIndex;
    double start;
    std::optional<double> end;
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
    juce::File output;
    std::optional<juce::File> plot;
    std::vector<ParameterSetting> settings;
    std::vector<StopEngagement> stops;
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
};

ParseResult parseArguments(const juce::StringArray& arguments);
juce::String usage();
} // namespace korvo::render
