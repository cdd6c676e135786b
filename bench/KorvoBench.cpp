// Audio-rate cost of Korvo, reported as "x_realtime": seconds of stereo audio processed per CPU second.
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// A hot input (peaks at 1.5) so that the limiter works all the time.
template <typename Sample>
void fillHot(std::vector<Sample>& left, std::vector<Sample>& right, long offset)
{
    for (size_t i = 0; i < left.size(); ++i)
    {
        const double t = static_cast<double>(offset + static_cast<long>(i));
        left[i] = static_cast<Sample>(1.5 * std::sin(0.0131 * t) + 0.2 * std::sin(0.31 * t));
        right[i] = static_cast<Sample>(1.5 * std::sin(0.0119 * t) + 0.2 * std::sin(0.27 * t));
    }
}

void reportRealtime(benchmark::State& state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

// The engine alone, one block of DoProcess calls per iteration, the way block processing drives it.
void engineBlocks(benchmark::State& state, double filterLevel)
{
    CDSP dsp;
    dsp.prepare(kRate);
    std::vector<double> left(kBlock), right(kBlock);
    long offset = 0;
    for (auto _ : state)
    {
        fillHot(left, right, offset);
        offset += kBlock;
        dsp.startBlock();
        dsp.computeSendCoefficients(kRate, true);
        dsp.computeEqCoefficients(kRate);
        for (int i = 0; i < kBlock; ++i)
        {
            if (i == kBlock - 1)
                dsp.markBlockEnd();
            const auto k = static_cast<size_t>(i);
            dsp.DoProcess(left[k], right[k], &left[k], &right[k], kRate, true, false, 0.5, true, filterLevel, false,
                          false, true, 0.5, 3.0, 4.0, false, 120.0, kBlock, false);
        }
        benchmark::DoNotOptimize(left.data());
    }
    reportRealtime(state);
}

void BM_DoProcess_AllStages(benchmark::State& state)
{
    engineBlocks(state, 0.8);
}
BENCHMARK(BM_DoProcess_AllStages);

void BM_DoProcess_NeutralFilter(benchmark::State& state)
{
    engineBlocks(state, 0.5);
}
BENCHMARK(BM_DoProcess_NeutralFilter);

enum class Scenario
{
    allStages,
    neutralFilter,
    stopRunning
};

// The processor's processBlock, as a host calls it: stereo, 48 kHz, 512-sample blocks.
template <typename Sample>
void processorBlocks(benchmark::State& state, Scenario scenario)
{
    KorvoAudioProcessor processor(juce::URL("http://127.0.0.1:9/korvo_update.php"));
    processor.setRateAndBufferSizeDetails(kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);
    processor.dbDistortion->setValueNotifyingHost(0.5f);
    processor.dbFilter->setValueNotifyingHost(scenario == Scenario::neutralFilter ? 0.5f : 0.8f);
    processor.dbDelay->setValueNotifyingHost(0.5f);
    if (scenario == Scenario::stopRunning)
    {
        processor.dbStop1_2->setValueNotifyingHost(1.0f);
    }

    std::vector<Sample> left(kBlock), right(kBlock);
    juce::MidiBuffer midi;
    long offset = 0;
    for (auto _ : state)
    {
        fillHot(left, right, offset);
        offset += kBlock;
        if (scenario == Scenario::stopRunning && offset % static_cast<long>(kRate / 2) < kBlock)
        {
            // Keep a slow-down in progress: release and engage again twice a second.
            processor.dbStop1_2->setValueNotifyingHost(processor.dbStop1_2->get() ? 0.0f : 1.0f);
        }
        Sample* channels[2] = { left.data(), right.data() };
        juce::AudioBuffer<Sample> buffer(channels, 2, kBlock);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(left.data());
    }
    reportRealtime(state);
}

void BM_ProcessBlock_Float_AllStages(benchmark::State& state)
{
    processorBlocks<float>(state, Scenario::allStages);
}
BENCHMARK(BM_ProcessBlock_Float_AllStages);

void BM_ProcessBlock_Double_AllStages(benchmark::State& state)
{
    processorBlocks<double>(state, Scenario::allStages);
}
BENCHMARK(BM_ProcessBlock_Double_AllStages);

void BM_ProcessBlock_Float_NeutralFilter(benchmark::State& state)
{
    processorBlocks<float>(state, Scenario::neutralFilter);
}
BENCHMARK(BM_ProcessBlock_Float_NeutralFilter);

void BM_ProcessBlock_Double_NeutralFilter(benchmark::State& state)
{
    processorBlocks<double>(state, Scenario::neutralFilter);
}
BENCHMARK(BM_ProcessBlock_Double_NeutralFilter);

void BM_ProcessBlock_Float_StopRunning(benchmark::State& state)
{
    processorBlocks<float>(state, Scenario::stopRunning);
}
BENCHMARK(BM_ProcessBlock_Float_StopRunning);
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
