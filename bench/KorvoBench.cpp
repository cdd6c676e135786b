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
constexpr int kBlock = 512;     // what hosts commonly use, and the engine's figures
constexpr int kLiveBlock = 32;  // what a musician playing live sets in the host
constexpr int kLoopBlocks = 94; // about one second of input (at 512-sample blocks), repeated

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

    // Copies block number `index` of `size` samples (wrapping around) into the processing buffers.
    template <typename Sample>
    void copyBlock(long index, Sample* l, Sample* r, int size = kBlock) const
    {
        const auto blocks = static_cast<long>(left.size()) / size;
        const auto start = static_cast<size_t>(index % blocks) * static_cast<size_t>(size);
        for (size_t i = 0; i < static_cast<size_t>(size); ++i)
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

void reportRealtime(benchmark::State& state, int blockSize = kBlock)
{
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / kRate, benchmark::Counter::kIsRate);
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

void setUp(KorvoAudioProcessor& processor, Scenario scenario, int blockSize)
{
    processor.setRateAndBufferSizeDetails(kRate, blockSize);
    processor.prepareToPlay(kRate, blockSize);
    processor.dbDistortion->setValueNotifyingHost(0.5f);
    processor.dbFilter->setValueNotifyingHost(static_cast<float>(filterLevelFor(scenario)));
    processor.dbDelay->setValueNotifyingHost(0.5f);
    if (scenario == Scenario::stopRunning)
        processor.dbStop1_2->setValueNotifyingHost(1.0f);
}

// One block of the hot input per iteration, handed to process(buffer, blockNumber) as a stereo buffer.
template <typename Sample, typename Process>
void hotBlocks(benchmark::State& state, Process process, int blockSize = kBlock)
{
    std::vector<Sample> left(static_cast<size_t>(blockSize)), right(static_cast<size_t>(blockSize));
    long block = 0;
    for (auto _ : state)
    {
        hotInput().copyBlock(block, left.data(), right.data(), blockSize);
        Sample* channels[2] = { left.data(), right.data() };
        juce::AudioBuffer<Sample> buffer(channels, 2, blockSize);
        process(buffer, ++block);
        benchmark::DoNotOptimize(left.data());
    }
    reportRealtime(state, blockSize);
}

// The processor's processBlock, as a host calls it: stereo, 48 kHz, blocks of the given size.
template <typename Sample>
void processorBlocks(benchmark::State& state, Scenario scenario, int blockSize)
{
    KorvoAudioProcessor processor(juce::URL("http://127.0.0.1:9/korvo_update.php"));
    setUp(processor, scenario, blockSize);
    juce::MidiBuffer midi;
    hotBlocks<Sample>(
        state,
        [&](juce::AudioBuffer<Sample>& buffer, long block)
        {
            if (scenario == Scenario::stopRunning && (block * blockSize) % static_cast<long>(kRate / 2) < blockSize)
            {
                // Keep a slow-down in progress: release and engage again twice a second.
                processor.dbStop1_2->setValueNotifyingHost(processor.dbStop1_2->get() ? 0.0f : 1.0f);
            }
            processor.processBlock(buffer, midi);
        },
        blockSize);
}

// The literal block processing, reading the same parameters.
template <typename Sample>
void literalProcessorBlocks(benchmark::State& state, Scenario scenario, int blockSize)
{
    KorvoAudioProcessor processor(juce::URL("http://127.0.0.1:9/korvo_update.php"));
    setUp(processor, scenario, blockSize);
    korvo::reference::LiteralBlockProcessor literal(processor);
    literal.prepare(kRate, blockSize);
    hotBlocks<Sample>(
        state, [&](juce::AudioBuffer<Sample>& buffer, long) { literal.process(buffer); }, blockSize);
}

// JUCE's dsp module doing the same work.
template <typename Sample>
void juceChainBlocks(benchmark::State& state)
{
    JuceDspChain<Sample> chain;
    chain.prepare(kRate, kBlock);
    hotBlocks<Sample>(state, [&](juce::AudioBuffer<Sample>& buffer, long) { chain.process(buffer); });
}

// Each Korvo figure next to its literal counterpart, in the order the summary lists them: processBlock
// at 512-sample blocks ("ProcessBlock/...") and at 32 ("ProcessBlock32/..."), then the engine alone and
// the JUCE chain.
void registerBenchmarks()
{
    const struct
    {
        const char* name;
        Scenario scenario;
    } scenarios[] = { { "AllStages", Scenario::allStages },
                      { "NeutralFilter", Scenario::neutralFilter },
                      { "StopRunning", Scenario::stopRunning } };

    for (const int blockSize : { kBlock, kLiveBlock })
        for (const auto& s : scenarios)
            for (const char* precision : { "Float", "Double" })
            {
                const std::string name =
                    std::string(blockSize == kBlock ? "ProcessBlock/" : "ProcessBlock32/") + precision + "/" + s.name;
                const bool isFloat = std::string(precision) == "Float";
                benchmark::RegisterBenchmark(name.c_str(), isFloat ? processorBlocks<float> : processorBlocks<double>,
                                             s.scenario, blockSize);
                // The literal block processing has no tape stop of its own to compare with.
                if (s.scenario != Scenario::stopRunning)
                    benchmark::RegisterBenchmark(("Literal/" + name).c_str(),
                                                 isFloat ? literalProcessorBlocks<float>
                                                         : literalProcessorBlocks<double>,
                                                 s.scenario, blockSize);
            }
    for (const auto& s : scenarios)
    {
        if (s.scenario == Scenario::stopRunning)
            continue;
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
