/*
 * Records each benchmark's x_realtime counter as the runs are reported, then prints a comparison
 * table once every run is done. ReportRuns fills figures and fromMedian, keyed by benchmark name,
 * and still hands each run on to the normal console output. Call print only after all benchmarks
 * have run; it looks figures up by name and silently leaves out any line whose figure is missing.
 */
#include "bench/BenchSummary.h"

#include <cstdio>

namespace
{
// Every processBlock case (every stage, a neutral filter, a stop slowing the sound; float and double) at
// 600x realtime in 512-sample blocks and 400x in the 32-sample blocks of live playing.
constexpr double kGoalRealtime = 600.0;
constexpr double kGoalRealtimeLive = 400.0;
// Korvo's AllStages processBlock must run at least this many times faster than the JUCE chain,
// judged separately for each precision.
constexpr double kGoalOverJuce = 1.5;
constexpr const char* kScenarios[] = { "AllStages", "NeutralFilter", "StopRunning" };
constexpr const char* kPrecisions[] = { "Float", "Double" };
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
        // A median aggregate always replaces the stored figure, while a plain repetition is stored
        // only as long as no median has arrived, and other aggregates such as the mean are
        // ignored. The median therefore wins whatever order the runs arrive in. Looking up
        // fromMedian for a new name inserts false.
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
    // A name that never reported, because it was filtered out or failed, reads as 0.0, which print
    // treats as no figure.
    return found == figures.end() ? 0.0 : found->second;
}

void BenchSummary::print() const
{
    std::printf("\nx realtime (stereo, 48 kHz)                       Korvo   literal  speed-up     goal\n");
    int goals = 0;
    int met = 0;
    for (const auto& [prefix, goal] :
         { std::pair { "ProcessBlock/", kGoalRealtime }, std::pair { "ProcessBlock32/", kGoalRealtimeLive } })
        for (const char* scenario : kScenarios)
            for (const char* precision : kPrecisions)
            {
                // For example, the prefix ProcessBlock32/, precision Double and scenario
                // StopRunning give ProcessBlock32/Double/StopRunning; at most 12 such names can
                // count toward the goals.
                const auto name = std::string(prefix) + precision + "/" + scenario;
                const double korvo = realtime(name);
                if (korvo == 0.0)
                    continue;
                ++goals;
                met += korvo >= goal ? 1 : 0;
                printLine(name, korvo, realtime("Literal/" + name));
                std::printf("  %4.0f %s\n", goal, korvo >= goal ? "met" : "NOT met");
            }
    for (const char* name : { "Engine/AllStages", "Engine/NeutralFilter" })
        if (const double korvo = realtime(name); korvo > 0.0)
        {
            printLine(name, korvo, realtime(std::string("Literal/") + name));
            std::printf("\n");
        }
    if (goals > 0)
        std::printf("\nGoals: processBlock at %.0fx realtime in 512-sample blocks and %.0fx in 32-sample blocks: %d of "
                    "%d met\n",
                    kGoalRealtime, kGoalRealtimeLive, met, goals);

    for (const char* precision : kPrecisions)
    {
        const double korvo = realtime(std::string("ProcessBlock/") + precision + "/AllStages");
        const double juce = realtime(std::string("JuceDspChain/") + precision);
        // For example, Korvo at 900x against the JUCE chain at 500x gives a ratio of 1.80x, which
        // meets the 1.5x goal.
        if (korvo > 0.0 && juce > 0.0)
            std::printf("%s: JUCE dsp chain %.1fx realtime, Korvo %.2fx faster (goal %.1fx): %s\n", precision, juce,
                        korvo / juce, kGoalOverJuce, korvo / juce >= kGoalOverJuce ? "met" : "NOT met");
    }
}

void BenchSummary::printLine(const std::string& name, double korvo, double literal)
{
    // Without a literal figure, both columns show dashes, which keeps the table aligned and avoids
    // dividing by zero.
    if (literal == 0.0)
        std::printf("%-46s %8.1f %9s %9s", name.c_str(), korvo, "-", "-");
    else
        std::printf("%-46s %8.1f %9.1f %8.2fx", name.c_str(), korvo, literal, korvo / literal);
}
