#include "dsp/CDSP.h"

#include "dsp/ChainStages.h"
#include "dsp/SaturatingCast.h"
#include "dsp/WidestSimd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

// Both channels run through the same stages with the same coefficients, so the chain keeps left and
// right in the two lanes of one register (see StereoLanes.h); only the delay line, whose channels have
// their own lengths and positions, runs one channel at a time.

void CDSP::DoProcess(double inLeft, double inRight, double* outLeft, double* outRight, double sampleRate,
                     bool distortionOn, bool distortionMode, double distortionLevel, bool filterOn, double filterLevel,
                     bool highPassLink, bool lowPassLink, bool delayOn, double delayLevel, double leftSixteenths,
                     double rightSixteenths, bool reverse, double tempo, int blockLength, bool mono) noexcept
{
    ChainControls controls;
    controls.distortionLevel = distortionLevel;
    controls.filterLevel = filterLevel;
    controls.delayLevel = delayLevel;
    controls.distortionOn = distortionOn;
    controls.distortionMode = distortionMode;
    controls.filterOn = filterOn;
    controls.highPassLink = highPassLink;
    controls.lowPassLink = lowPassLink;
    controls.delayOn = delayOn;
    controls.reverse = reverse;
    const BlockSettings settings { sampleRate, leftSixteenths, rightSixteenths, tempo, mono };

    double out[2] = { 0.0, 0.0 };
    double meter = 0.0;
    run(&inLeft, &inRight, &out[0], &out[1], &controls, 1, settings, blockLength, false, &meter);
    *outLeft = out[0];
    if (!mono)
        *outRight = out[1];
}

void CDSP::processBlock(double* left, double* right, const ChainControls* controls, int n,
                        const BlockSettings& settings, double* meter) noexcept
{
    startBlock();
    if (settings.sampleRate != sendLeftRate || (!settings.mono && settings.sampleRate != sendRightRate))
        computeSendCoefficients(settings.sampleRate, !settings.mono);
    if (settings.sampleRate != eqCoefficientsRate)
        computeEqCoefficients(settings.sampleRate);
    run(left, right, left, right, controls, n, settings, n, true, meter);
}

void CDSP::run(const double* inLeft, const double* inRight, double* outLeft, double* outRight,
               const ChainControls* controls, int count, const BlockSettings& settings, int blockLength, bool endsBlock,
               double* meter) noexcept
{
    const double sampleRate = settings.sampleRate;

    // The first sample at a new rate works out every rate-dependent constant.
    const bool rateChanged = lastSampleRate != sampleRate;
    lastSampleRate = sampleRate;
    if (rateChanged)
    {
        // The filter level glides with a 6 ms time constant, the echo level with 2 ms.
        filterSmoothing = std::exp(-1000.0 / (6.0 * sampleRate));
        delaySmoothing = std::exp(-1000.0 / (sampleRate + sampleRate));
    }

    const double sixteenthMs = (60000.0 / settings.tempo) * 0.25;
    const auto lengthFor = [&](double sixteenths)
    {
        const auto samples = korvo::saturatingTruncate<std::int64_t>(sixteenths * sixteenthMs * sampleRate / 1000.0);
        return static_cast<int>(std::min<std::int64_t>(samples, bufferLength));
    };

    ChunkRun chunk { sampleRate,
                     rateChanged,
                     blockLength,
                     false,
                     lengthFor(settings.leftSixteenths),
                     lengthFor(settings.rightSixteenths),
                     1.0 / blockLength };

    for (int start = 0; start < count; start += kChunk)
    {
        const int m = std::min(kChunk, count - start);
        chunk.endsBlock = endsBlock && start + m == count;
        const ChainControls* const chunkControls = controls + start;

        // The inputs are read whole before any output of the chunk is written: processing is in place.
        korvo::Lanes x[kChunk], sent[kChunk], echo[kChunk];
        double echoLevel[kChunk];
        for (int i = 0; i < m; ++i)
            x[i] = korvo::finiteOrZeroLanes(korvo::Lanes { inLeft[start + i], inRight[start + i] });

        frontPass(x, echoLevel, sent, chunkControls, m, chunk);
        delayPass(sent, echoLevel, echo, chunkControls, m, chunk);
        limiterPass(x, echo, echoLevel, chunkControls, outLeft + start, outRight + start, meter + start, m, sampleRate,
                    settings.mono);
        chunk.rateChanged = false;
    }
}

// Every stage's recursion is a chain of dependent operations, and one sample's way through all of them is
// longer than the processor can look ahead. So the loop is pipelined: in one turn each stage works on
// a different sample (the first on sample i, the second on i - 1 and so on), their chains no longer wait
// for each other, and each stage still sees its samples in order, so the results are those of running
// the stages one after the other. Two pairs of biquad sections that run in the same turn share one wide
// vector each: the cut before the shaper with the boost after it, and the two send sections. Each pair's
// inputs come from two turns back, so that the pair does not wait on its own result of the turn before.
KORVO_WIDEST_SIMD void CDSP::frontPass(korvo::Lanes* x, double* echoLevel, korvo::Lanes* sent,
                                       const ChainControls* controls, int count, const ChunkRun& run) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    korvo::stages::Waveshaper shaper(*this);
    korvo::stages::ResonantFilter filter(*this, run.sampleRate);
    korvo::stages::SendHighPass send(*this);
    korvo::Lanes cut[kChunk], driven[kChunk], boosted[kChunk], firstSend[kChunk];

    const auto shaping = [controls](int j) { return controls[j].distortionOn && !controls[j].distortionMode; };
    const auto level = [controls](int j) { return controls[j].distortionLevel; };

    // The stages, by how many samples each lags behind the first.
    constexpr int kCut = 0, kDrive = 1, kBoost = 2, kCutAfter = 3, kFilter = 4, kFirstSend = 5, kSecondSend = 7;
    constexpr int kStages = kSecondSend + 1;

    // One turn of the pipeline. Turns at the start and the end of the chunk check which stages have a
    // sample; in the turns between, every stage has one.
    const auto turn = [&](int i, auto checked) __attribute__((always_inline))
    {
        const auto due = [count](int j)
        { return !decltype(checked)::value || static_cast<unsigned>(j) < static_cast<unsigned>(count); };

        const int cutting = i - kCut, boosting = i - kBoost;
        const bool cuts = due(cutting) && shaping(cutting), boosts = due(boosting) && shaping(boosting);
        if (cuts && boosts && level(cutting) != 0.0 && level(boosting) != 0.0)
            shaper.cutBeforeAndBoost(x[cutting], driven[boosting], cut[cutting], boosted[boosting]);
        else
        {
            if (cuts)
                cut[cutting] = shaper.cutBefore(x[cutting], level(cutting));
            if (boosts)
                boosted[boosting] = shaper.boost(driven[boosting], level(boosting));
        }
        if (int j = i - kDrive; due(j) && shaping(j))
            driven[j] = shaper.drive(cut[j], level(j));
        if (int j = i - kCutAfter; due(j) && controls[j].distortionOn)
        {
            if (controls[j].distortionMode)
            {
                const bool rateChanged = run.rateChanged && j == 0;
                const Pair crushed = bitCrush({ x[j][0], x[j][1] }, level(j), run.sampleRate, rateChanged);
                x[j] = korvo::Lanes { crushed.left, crushed.right };
            }
            else
                x[j] = shaper.cutAfterAndMix(boosted[j], x[j], level(j));
        }
        if (int j = i - kFilter; due(j))
            echoLevel[j] = filter.process(x[j], controls[j], *this);
        const int first = i - kFirstSend, second = i - kSecondSend;
        if (due(first) && due(second))
            send.processFirstAndSecond(x[first], firstSend[second], firstSend[first], sent[second]);
        else if (due(first))
            firstSend[first] = send.processFirst(x[first]);
        else if (due(second))
            sent[second] = send.processSecond(firstSend[second]);
    };

    int i = 0;
    for (; i < std::min(count, kStages - 1); ++i)
        turn(i, std::true_type {});
    for (; i < count; ++i)
        turn(i, std::false_type {});
    for (; i < count + kStages - 1; ++i)
        turn(i, std::true_type {});

    shaper.storeInto(*this);
    filter.storeInto(*this);
    send.storeInto(*this);
}
