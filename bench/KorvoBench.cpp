// Audio-rate cost of Korvo, reported as "x_realtime": seconds of stereo audio processed per CPU second.
// Every figure comes with the literal implementation (the engine as first written, one call per sample)
// and a chain of equal work built from JUCE's dsp module, measured in the same run; a summary at the end
// compares them.
#include "bench/BenchSummary.h"
#include "bench/JuceDspChain.h"
#include "plugin/PluginProcessor.h"
#include "tests/reference/LiteralBlockProcessor.h"
#include "tests/reference/LiteralCDSP.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kLoopBlocks = 94; // about one second of input, repeated

// A hot input (peaks at 1.5) so that the limiter works all the time, made once so that its cost stays
// out of the measurement.
struct HotInput
{
    std::vector<double> left, right;

    HotInput() : left(kBlock * kLoopBlocks), right(kBlock * kLoopBlocks)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto t = static_cast<double>(i);
            left[i] = 1.5 * std::sin(0.0131 * t) + 0.2 * std::sin(0.31 * t);
            right[i] = 1.5 * std::sin(0.0119 * t) + 0.2 * std::sin(0.27 * t);
        }
    }

    // Copies block number `index` (wrapping around) into the processing buffers.
    template <typename Sample>
    void copyBlock(long index, Sample* l, Sample* r) const
    {
        const auto start = static_cast<size_t>(index % kLoopBlocks) * kBlock;
        for (size_t i = 0; i < kBlock; ++i)
        {
            l[i] = static_cast<Sample>(left[start + i]);
            r[i] = static_cast<Sample>(right[start + i]);
        }
    }
};

const HotInput& hotInput()
{
    static const HotInput input;
    return input;
}

void reportRealtime(benchmark::State& state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

enum class Scenario
{
    allStages,
    neutralFilter,
    stopRunning
};

double filterLevelFor(Scenario scenario)
{
    return scenario == Scenario::neutralFilter ? 0.5 : 0.8;
}

// The engine alone, one block per iteration, the way block processing drives it: waveshaper at 0.5,
// echo level 0.5 on three and four sixteenths at 120 bpm.
ChainControls engineControls(Scenario scenario)
{
    ChainControls c;
    c.distortionOn = c.filterOn = c.delayOn = true;
    c.distortionLevel = 0.5;
    c.filterLevel = filterLevelFor(scenario);
    c.delayLevel = 0.5;
    return c;
}

void engineBlocks(benchmark::State& state, Scenario scenario)
{
    CDSP dsp;
    dsp.prepare(kRate);
    const std::vector<ChainControls> controls(kBlock, engineControls(scenario));
    const BlockSettings settings { kRate, 3.0, 4.0, 120.0, false };
    std::vector<double> left(kBlock), right(kBlock), meter(kBlock);
    long block = 0;
    for (auto _ : state)
    {
        hotInput().copyBlock(block++, left.data(), right.data());
        dsp.processBlock(left.data(), right.data(), controls.data(), kBlock, settings, meter.data());
        benchmark::DoNotOptimize(left.data());
    }
    reportRealtime(state);
}

// The literal engine, one DoProcess call per sample.
void literalEngineBlocks(benchmark::State& state, Scenario scenario)
{
    korvo::reference::LiteralCDSP dsp;
    dsp.prepare(kRate);
    const ChainControls c = engineControls(scenario);
    std::vector<double> left(kBlock), right(kBlock);
    long block = 0;
    for (auto _ : state)
    {
        hotInput().copyBlock(block++, left.data(), right.data());
        dsp.startBlock();
        dsp.computeSendCoefficients(kRate, true);
        dsp.computeEqCoefficients(kRate);
        for (size_t i = 0; i < kBlock; ++i)
        {
            if (i == kBlock - 1)
                dsp.markBlockEnd();
            dsp.DoProcess(left[i], right[i], &left[i], &right[i], kRate, c.distortionOn, c.distortionMode,
                          c.distortionLevel, c.filterOn, c.filterLevel, c.highPassLink, c.lowPassLink, c.delayOn,
                          c.delayLevel, 3.0, 4.0, c.reverse, 120.0, kBlock, false);
        }
        benchmark::DoNotOptimize(left.data());
    }
    reportRealtime(state);
}

void setUp(KorvoAudioProcessor& processor, Scenario scenario)
{
    processor.setRateAndBufferSizeDetails(kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);
    processor.dbDistortion->setValueNotifyingHost(0.5f);
    processor.dbFilter->setValueNotifyingHost(static_cast<float>(filterLevelFor(scenario)));
    processor.dbDelay->setValueNotifyingHost(0.5f);
    if (scenario == Scenario::stopRunning)
        processor.dbStop1_2->setValueNotifyingHost(1.0f);
}

// One block of the hot input per iteration, handed to process(buffer, blockNumber) as a stereo buffer.
template <typename Sample, typename Process>
void hotBlocks(benchmark::State& state, Process process)
{
    std::vector<Sample> left(kBlock), right(kBlock);
    long block = 0;
    for (auto _ : state)
    {
        hotInput().copyBlock(block, left.data(), right.data());
        Sample* channels[2] = { left.data(), right.data() };
        juce::AudioBuffer<Sample> buffer(channels, 2, kBlock);
        process(buffer, ++block);
        benchmark::DoNotOptimize(left.data());
    }
    reportRealtime(state);
}

// The processor's processBlock, as a host calls it: stereo, 48 kHz, 512-sample blocks.
template <typename Sample>
void processorBlocks(benchmark::State& state, Scenario scenario)
{
    KorvoAudioProcessor processor(juce::URL("http://127.0.0.1:9/korvo_update.php"));
    setUp(processor, scenario);
    juce::MidiBuffer midi;
    hotBlocks<Sample>(state,
                      [&](juce::AudioBuffer<Sample>& buffer, long block)
                      {
                          if (scenario == Scenario::stopRunning &&
                              (block * kBlock) % static_cast<long>(kRate / 2) < kBlock)
                          {
                              // Keep a slow-down in progress: release and engage again twice a second.
                              processor.dbStop1_2->setValueNotifyingHost(processor.dbStop1_2->get() ? 0.0f : 1.0f);
                          }
                          processor.processBlock(buffer, midi);
                      });
}

// The literal block processing, reading the same parameters.
template <typename Sample>
void literalProcessorBlocks(benchmark::State& state, Scenario scenario)
{
    KorvoAudioProcessor processor(juce::URL("http://127.0.0.1:9/korvo_update.php"));
    setUp(processor, scenario);
    korvo::reference::LiteralBlockProcessor literal(processor);
    literal.prepare(kRate, kBlock);
    hotBlocks<Sample>(state, [&](juce::AudioBuffer<Sample>& buffer, long) { literal.process(buffer); });
}

// JUCE's dsp module doing the same work.
template <typename Sample>
void juceChainBlocks(benchmark::State& state)
{
    JuceDspChain<Sample> chain;
    chain.prepare(kRate, kBlock);
    hotBlocks<Sample>(state, [&](juce::AudioBuffer<Sample>& buffer, long) { chain.process(buffer); });
}

// Each Korvo figure next to its literal counterpart, in the order the summary lists them.
void registerBenchmarks()
{
    const struct
    {
        const char* name;
        Scenario scenario;
    } scenarios[] = { { "AllStages", Scenario::allStages }, { "NeutralFilter", Scenario::neutralFilter } };

    for (const auto& s : scenarios)
    {
        const std::string name = s.name;
        benchmark::RegisterBenchmark(("ProcessBlock/Float/" + name).c_str(), processorBlocks<float>, s.scenario);
        benchmark::RegisterBenchmark(("Literal/ProcessBlock/Float/" + name).c_str(), literalProcessorBlocks<float>,
                                     s.scenario);
        benchmark::RegisterBenchmark(("ProcessBlock/Double/" + name).c_str(), processorBlocks<double>, s.scenario);
        benchmark::RegisterBenchmark(("Literal/ProcessBlock/Double/" + name).c_str(), literalProcessorBlocks<double>,
                                     s.scenario);
    }
    benchmark::RegisterBenchmark("ProcessBlock/Float/StopRunning", processorBlocks<float>, Scenario::stopRunning);
    for (const auto& s : scenarios)
    {
        const std::string name = s.name;
        benchmark::RegisterBenchmark(("Engine/" + name).c_str(), engineBlocks, s.scenario);
        benchmark::RegisterBenchmark(("Literal/Engine/" + name).c_str(), literalEngineBlocks, s.scenario);
    }
    benchmark::RegisterBenchmark("JuceDspChain/Float", juceChainBlocks<float>);
    benchmark::RegisterBenchmark("JuceDspChain/Double", juceChainBlocks<double>);
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.print();
    benchmark::Shutdown();
    return 0;
}
