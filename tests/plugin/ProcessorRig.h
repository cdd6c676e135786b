#pragma once

#include "plugin/PluginProcessor.h"

#include <optional>
#include <vector>

namespace korvo::test
{
// A play head whose tempo the test chooses; no position at all when `hasPosition` is false.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    bool hasPosition = true;
    std::optional<double> bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm(*bpm);
        return info;
    }
};

// A processor prepared the way a host prepares it, with a play head, driven block by block.
class ProcessorRig
{
public:
    explicit ProcessorRig(double sampleRate = 44100.0, int blockSize = 512, bool mono = false);

    void prepare(double sampleRate, int blockSize);
    void set(juce::RangedAudioParameter* parameter, float value);

    // Processes one block in place; left and right must have the same length (right ignored in mono).
    void process(std::vector<double>& left, std::vector<double>& right);
    void process(std::vector<float>& left, std::vector<float>& right);

    // Runs `samples` samples of `signal(i)` (the same on both channels) in blocks of `blockSize` and
    // returns the left output.
    template <typename Signal>
    std::vector<double> run(int samples, int blockSize, Signal signal)
    {
        std::vector<double> out;
        for (int start = 0; start < samples; start += blockSize)
        {
            const int n = std::min(blockSize, samples - start);
            std::vector<double> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] = signal(start + i);
            process(l, r);
            out.insert(out.end(), l.begin(), l.end());
        }
        return out;
    }

    KorvoAudioProcessor processor;
    FakePlayHead playHead;
    bool isMono;
};
} // namespace korvo::test
