#pragma once

// The engine exactly as it was first written, one straightforward call per sample, frozen as the
// reference that the optimised engine must match bit for bit (tests) and beat (benchmarks). Never
// optimise this copy: its whole value is that it is the literal reading of the algorithm.

#include <memory>

namespace korvo::reference
{

class LiteralCDSP
{
public:
    static constexpr int kEqSections = 3;

    double filterLevelSmoothed = 0.5;
    double delayLevelSmoothed = 0.0;

    // Delay line (see CDSPDelay.cpp).
    int reverseCount[2] {};
    double lastLength[2] {};
    int writeIndex[2] {};
    int reverseStart[2] {};
    int tapLength[2][2] {};
    int previousSlot[2] {};
    int currentSlot[2] {};
    double forwardOut[2] {};
    double reverseOut[2] {};
    std::unique_ptr<double[]> delayBuffer[2];
    // True from a preparation until the line's first sample, which puts its length in both slots: the taps
    // start at their length over the empty buffer. Cross-fading in from a zero-length tap instead would feed
    // the sample just written back on itself for a whole block, a burst of up to 2.5 times the input.
    bool tapLengthUnset[2] {};

    double outputMeter = 0.0;

    // The four 100 Hz high-pass sections of the delay send: 0 and 1 left, 2 and 3 right.
    double hpB0[4] {}, hpB1[4] {}, hpB2[4] {}, hpA1[4] {}, hpA2[4] {};
    double hpX1[4] {}, hpX2[4] {}, hpY1[4] {}, hpY2[4] {};

    // The distortion EQ: per channel, three sections.
    double eqX1[2][kEqSections] {}, eqX2[2][kEqSections] {}, eqY1[2][kEqSections] {}, eqY2[2][kEqSections] {};
    double eqB0[2][kEqSections] {}, eqB1[2][kEqSections] {}, eqB2[2][kEqSections] {}, eqA1[2][kEqSections] {},
        eqA2[2][kEqSections] {};

    // The resonant filter's integrators, one pair per kind and channel.
    double lowPassState1[2] {}, lowPassState2[2] {};
    double highPassState1[2] {}, highPassState2[2] {};
    // The range the resonant filter ran in at the previous sample. A range entered afresh (from the other
    // one, the neutral middle or the filter off) starts its integrators from the signal they take over: the
    // high-pass from rest, the low-pass at the sample itself. Integrators left as they were would play out,
    // on entry, whatever they held when the range was left, up to some 25 dB above the input.
    enum class FilterRange
    {
        none,
        lowPass,
        highPass
    };
    FilterRange filterRange = FilterRange::none;
    double filterDenormalOffset = 1e-24;
    // The resonant filter's step per sample stays at or below 0.99, where its recursion is stable and its
    // feedback bounded. A test sets it to infinity to hear the filter as it was before that bound.
    double filterStepLimit = 0.99;

    // Output limiter.
    double limiterSmoothed[2] {};
    double limiterPeak[2] {};
    double limiterAttack = 0.0;
    double limiterRelease = 0.0;
    double limiterRate = 0.0;

    // Bit-crush mode.
    double crushSmoothing = 0.0;
    double crushLevelSeen = 0.0;

    double lastSampleRate = 0.0;
    double filterSmoothing = 0.0;
    double delaySmoothing = 0.0;

    int holdCount = 0;
    double heldSample[2] {};
    bool holding = false;
    double crushOut[2] {};

    // Samples in each delay buffer (and in each stop capture buffer): four seconds of audio.
    int bufferLength = 768000;

    // Per-block state of the delay line's cross-fades, reset at every block start.
    double crossfadeForward[2] {};
    double crossfadeReverse[2] {};
    double reverseFadeIn[2] {};
    double reverseFadeOut[2] {};
    int lengthChanging[2] {};
    bool blockEnd[2] {};

    int holdLimit = 0;

    // Makes the delay buffers for the given rate and resets the state that a new stream starts from.
    // Allocates: call it from preparation only, never while a block is processed.
    void prepare(double sampleRate);

    // The delay line's per-block contract: call startBlock() before the first sample of every block
    // and markBlockEnd() before the block's last sample.
    void startBlock() noexcept;
    void markBlockEnd() noexcept;

    // One sample of the tempo-synchronised delay line of one channel.
    void delay(double input, double* output, int length, double feedback, int channel, int blockLength,
               bool reverse) noexcept;

    // Carries one stereo sample through the whole chain: distortion, filter, delay, limiter.
    // In a mono block inRight repeats inLeft and outRight is never written.
    void DoProcess(double inLeft, double inRight, double* outLeft, double* outRight, double sampleRate,
                   bool distortionOn, bool distortionMode, double distortionLevel, bool filterOn, double filterLevel,
                   bool highPassLink, bool lowPassLink, bool delayOn, double delayLevel, double leftSixteenths,
                   double rightSixteenths, bool reverse, double tempo, int blockLength, bool mono) noexcept;

    // Per-block coefficient set-up: the delay send's 100 Hz high-passes (the right pair only for a
    // stereo block) and the distortion EQ of both channels.
    void computeSendCoefficients(double sampleRate, bool stereo) noexcept;
    void computeEqCoefficients(double sampleRate) noexcept;

private:
    int wrap(int index) const noexcept;

    struct Pair
    {
        double left, right;
    };

    Pair distortion(Pair x, bool crushMode, double level, double sampleRate, bool rateChanged) noexcept;
    double waveshape(int channel, double x, double level) noexcept;
    Pair bitCrush(Pair x, double level, double sampleRate, bool rateChanged) noexcept;
    double eqSection(int channel, int section, double x) noexcept;

    // Returns the filtered pair and the echo level the filter position asks for.
    Pair resonantFilter(Pair x, double smoothedLevel, bool highPassLink, bool lowPassLink, double sampleRate,
                        double& delayTarget) noexcept;
    double sendSection(int section, double x) noexcept;
    Pair limit(Pair y, double sampleRate, bool mono) noexcept;
};
} // namespace korvo::reference
