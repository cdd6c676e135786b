#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace korvo::soak
{
struct SoakOptions
{
    juce::File plugin;
    double seconds = 60.0;   // wall-clock time to run for
    long long maxBlocks = 0; // when above 0: stop after this many blocks instead (to replay a seed)
    juce::int64 seed = 0;
    bool openWindows = true; // needs an X display
};

struct SoakSummary
{
    long long blocks = 0, samples = 0;
    double audioSeconds = 0.0;
    int prepares = 0, restores = 0, damagedRestores = 0, windows = 0, nonFiniteInputs = 0;
    int passThroughBlocks = 0;                // blocks switched off or bypassed, checked to equal their input
    long long samplesAboveLimiterCeiling = 0; // above +6 dBFS, in the limiter's attack
    double peak = 0.0;                        // largest output magnitude of a processing block
    std::string peakWhere;
    std::vector<std::string> eventsBeforePeak; // what the soak did just before the peak, with its settings
    std::string failure;                       // empty when every check held
    std::vector<std::string> lastEvents;
};

// One instance of the VST3 bundle, loaded through JUCE's VST3 hosting and driven the way hosts and
// musicians drive it, with every block checked. Runs on the calling (message) thread.
SoakSummary runSoak(const SoakOptions& options);
} // namespace korvo::soak
