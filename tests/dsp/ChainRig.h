#pragma once

#include "dsp/CDSP.h"

#include <vector>

namespace korvo::test
{
// The arguments of one DoProcess call, with a neutral chain as the starting point: distortion and filter
// on but at rest, delay muted, 120 bpm, stereo.
struct ChainSettings
{
    double sampleRate = 48000.0;
    bool distortionOn = true;
    bool distortionMode = false;
    double distortionLevel = 0.0;
    bool filterOn = true;
    double filterLevel = 0.5;
    bool highPassLink = false;
    bool lowPassLink = false;
    bool delayOn = false;
    double delayLevel = 0.0;
    double leftSixteenths = 3.0;
    double rightSixteenths = 4.0;
    bool reverse = false;
    double tempo = 120.0;
    bool mono = false;
};

struct StereoSignal
{
    std::vector<double> left, right;
};

// Runs blocks through the engine the way block processing does: block start, coefficients, and the
// last-sample flag.
class ChainRig
{
public:
    explicit ChainRig(const ChainSettings& s = {}) : settings(s) { dsp.prepare(settings.sampleRate); }

    StereoSignal block(const std::vector<double>& left, const std::vector<double>& right)
    {
        StereoSignal out { left, right };
        const int n = static_cast<int>(left.size());
        dsp.startBlock();
        dsp.computeSendCoefficients(settings.sampleRate, !settings.mono);
        dsp.computeEqCoefficients(settings.sampleRate);
        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<size_t>(i);
            if (i == n - 1)
                dsp.markBlockEnd();
            const double inRight = settings.mono ? left[k] : right[k];
            dsp.DoProcess(left[k], inRight, &out.left[k], &out.right[k], settings.sampleRate, settings.distortionOn,
                          settings.distortionMode, settings.distortionLevel, settings.filterOn, settings.filterLevel,
                          settings.highPassLink, settings.lowPassLink, settings.delayOn, settings.delayLevel,
                          settings.leftSixteenths, settings.rightSixteenths, settings.reverse, settings.tempo, n,
                          settings.mono);
        }
        return out;
    }

    // `samples` of signal(i) on both channels, in blocks of `blockSize`.
    template <typename Signal>
    StereoSignal run(int samples, Signal signal, int blockSize = 256)
    {
        StereoSignal all;
        for (int start = 0; start < samples; start += blockSize)
        {
            const int n = std::min(blockSize, samples - start);
            std::vector<double> in;
            for (int i = 0; i < n; ++i)
                in.push_back(signal(start + i));
            const auto out = block(in, in);
            all.left.insert(all.left.end(), out.left.begin(), out.left.end());
            all.right.insert(all.right.end(), out.right.begin(), out.right.end());
        }
        return all;
    }

    ChainSettings settings;
    CDSP dsp;
};
} // namespace korvo::test
