#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Prints the console table as usual, keeps every benchmark's x_realtime (the median when repetitions
// are asked for) and, at the end, sets Korvo's figures against the literal implementation, each
// processBlock case against its goal (600x realtime in 512-sample blocks, 400x in 32-sample blocks) and
// the JUCE dsp chain of equal work against Korvo.
class BenchSummary : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void print() const;

private:
    double realtime(const std::string& name) const;
    static void printLine(const std::string& name, double korvo, double literal);

    std::map<std::string, double> figures;
    std::map<std::string, bool> fromMedian;
};
