#include "bench/BenchSummary.h"

#include <cstdio>

namespace
{
constexpr double kGoalRealtime = 600.0;
constexpr double kGoalOverJuce = 1.5;
} // namespace

void BenchSummary::ReportRuns(const std::vector<Run>& runs)
{
    for (const auto& run : runs)
    {
        const auto counter = run.counters.find("x_realtime");
        if (run.error_occurred || counter == run.counters.end())
            continue;
        const std::string name = run.run_name.function_name;
        const bool median = run.aggregate_name == "median";
        if (median || (run.aggregate_name.empty() && !fromMedian[name]))
        {
            figures[name] = counter->second.value;
            fromMedian[name] = median;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double BenchSummary::realtime(const std::string& name) const
{
    const auto found = figures.find(name);
    return found == figures.end() ? 0.0 : found->second;
}

void BenchSummary::print() const
{
    std::printf("\nx realtime (stereo, 48 kHz, 512-sample blocks)   Korvo   literal   speed-up\n");
    for (const char* name : { "ProcessBlock/Float/AllStages", "ProcessBlock/Double/AllStages",
                              "ProcessBlock/Float/NeutralFilter", "ProcessBlock/Double/NeutralFilter",
                              "ProcessBlock/Float/StopRunning", "Engine/AllStages", "Engine/NeutralFilter" })
    {
        const double korvo = realtime(name);
        const double literal = realtime(std::string("Literal/") + name);
        if (korvo == 0.0)
            continue;
        if (literal == 0.0)
            std::printf("%-46s %8.1f %9s %10s\n", name, korvo, "-", "-");
        else
            std::printf("%-46s %8.1f %9.1f %9.2fx\n", name, korvo, literal, korvo / literal);
    }

    const double floatAll = realtime("ProcessBlock/Float/AllStages");
    if (floatAll > 0.0)
        std::printf("\nGoal %.0fx realtime, float processBlock with every stage: %.1fx, %s\n", kGoalRealtime, floatAll,
                    floatAll >= kGoalRealtime ? "met" : "NOT met");

    for (const char* precision : { "Float", "Double" })
    {
        const double korvo = realtime(std::string("ProcessBlock/") + precision + "/AllStages");
        const double juce = realtime(std::string("JuceDspChain/") + precision);
        if (korvo > 0.0 && juce > 0.0)
            std::printf("%s: JUCE dsp chain %.1fx realtime, Korvo %.2fx faster (goal %.1fx): %s\n", precision, juce,
                        korvo / juce, kGoalOverJuce, korvo / juce >= kGoalOverJuce ? "met" : "NOT met");
    }
}
