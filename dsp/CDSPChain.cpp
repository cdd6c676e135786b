#include "dsp/CDSP.h"

#include "dsp/SaturatingCast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    run(&inLeft, &inRight, &out[0], &out[1], &controls, 1, settings, blockLength, false, nullptr);
    *outLeft = out[0];
    if (!mono)
        *outRight = out[1];
}

void CDSP::processBlock(double* left, double* right, const ChainControls* controls, int n,
                        const BlockSettings& settings, double* meter) noexcept
{
    startBlock();
    computeSendCoefficients(settings.sampleRate, !settings.mono);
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
                     settings.mono,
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
        korvo::Lanes x[kChunk], echo[kChunk];
        double echoLevel[kChunk];
        for (int i = 0; i < m; ++i)
            x[i] = korvo::finiteOrZeroLanes(korvo::Lanes { inLeft[start + i], inRight[start + i] });

        distortionPass(x, chunkControls, m, chunk);
        filterPass(x, echoLevel, chunkControls, m, sampleRate);
        delayPass(x, echoLevel, echo, chunkControls, m, chunk);
        limiterPass(x, echo, echoLevel, chunkControls, outLeft + start, outRight + start,
                    meter == nullptr ? nullptr : meter + start, m, sampleRate, settings.mono);
        chunk.rateChanged = false;
    }
}
