#pragma once

#include "dsp/StereoLanes.h"

#include <limits>
#include <memory>

// The switches and levels of the chain, read from the parameters afresh for every sample.
struct ChainControls
{
    double distortionLevel = 0.0;
    double filterLevel = 0.5;
    double delayLevel = 0.0;
    bool distortionOn = false;
    bool distortionMode = false; // true: bit-crusher, false: waveshaper
    bool filterOn = false;
    bool highPassLink = false;
    bool lowPassLink = false;
    bool delayOn = false;
    bool reverse = false;
};

// What stays fixed for a whole block.
struct BlockSettings
{
    double sampleRate = 48000.0;
    double leftSixteenths = 0.0;
    double rightSixteenths = 0.0;
    double tempo = 120.0;
    bool mono = false;
};

// The per-sample engine: every piece of state the effect carries from one sample to the next.
// A plain class with public fields: block processing and preparation read and write them directly.
class CDSP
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
    static constexpr double kDelayLineSeconds = 4.0;
    int bufferLength = 768000;
    // The feedback is 0.2 * echo level + 0.4: each repeat keeps at most this much of the one before.
    static constexpr double kMostFeedback = 0.6;

    // Per-block state of the delay line's cross-fades, reset at every block start.
    double crossfadeForward[2] {};
    double crossfadeReverse[2] {};
    double reverseFadeIn[2] {};
    double reverseFadeOut[2] {};
    int lengthChanging[2] {};
    bool blockEnd[2] {};

    int holdLimit = 0;

    // The largest step the resonant filter's integrators take per sample. Its feedback is q / (1 - f) + q:
    // as f nears 1 the feedback grows without bound and a moving knob rings up by tens of dB, at 1 it
    // divides by zero, and above 1 (the top of both ranges below 48 kHz) the recursion runs away. 0.99 is
    // the step the high-pass already stops at at 48 kHz, so every rate and both ranges now share its
    // bound, and nothing changes where the step stays below it (everywhere at 88.2 kHz and above).
    static constexpr double kFilterStepLimit = 0.99;

    // The filter coefficients of the latest smoothed filter level and rate: a settled knob costs no pow.
    double filterMemoLevel = std::numeric_limits<double>::quiet_NaN();
    double filterMemoRate = 0.0;
    double filterMemoT = 0.0, filterMemoF = 0.0, filterMemoFeedback = 0.0;
    // The rate the delay send's left and right pair of sections and the distortion EQ were last worked out
    // for (NaN: none). A mono block leaves the right pair as it was, and that pair still runs on its lane.
    double sendLeftRate = std::numeric_limits<double>::quiet_NaN();
    double sendRightRate = std::numeric_limits<double>::quiet_NaN();
    double eqCoefficientsRate = std::numeric_limits<double>::quiet_NaN();
    // The bit-crusher's quantiser mix for the latest level.
    double crushMemoLevel = std::numeric_limits<double>::quiet_NaN();
    double crushMemoMix = 0.0;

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

    // A whole block in place: starts the block, sets up the per-block coefficients (worked out again only
    // when the rate has changed: they depend on nothing else) and runs every sample
    // with its own controls, exactly as the same DoProcess calls would. In a mono block `right` may be
    // `left` and is never written. `meter` receives each sample's output meter value.
    void processBlock(double* left, double* right, const ChainControls* controls, int n, const BlockSettings& settings,
                      double* meter) noexcept;

    // The filter coefficients (filterMemo...) for a smoothed filter level away from the neutral middle.
    void updateFilterCoefficients(double smoothedLevel, double sampleRate) noexcept;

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

    // Runs samples [0, count) of a block the caller has started; with `endsBlock` the last of them
    // closes the block. Writes the outputs (the right one only in stereo) and the meter.
    void run(const double* inLeft, const double* inRight, double* outLeft, double* outRight,
             const ChainControls* controls, int count, const BlockSettings& settings, int blockLength, bool endsBlock,
             double* meter) noexcept;

    // The chain runs in chunks of up to kChunk samples: first the stages in front of the delay line in one
    // pipelined loop, then the delay line, then the limiter, each over the whole chunk, with their state
    // in locals meanwhile.
    static constexpr int kChunk = 128;
    struct ChunkRun
    {
        double sampleRate;
        bool rateChanged; // on the chunk's first sample
        int blockLength;
        bool endsBlock; // the chunk's last sample closes the block
        int leftLength, rightLength;
        double step;
    };
    // Distortion, filter and the delay send, all in one loop: writes the filtered signal, each sample's
    // smoothed echo level and what goes into the delay line.
    void frontPass(korvo::Lanes* x, double* echoLevel, korvo::Lanes* sent, const ChainControls* controls, int count,
                   const ChunkRun& run) noexcept;
    void delayPass(const korvo::Lanes* sent, const double* echoLevel, korvo::Lanes* echo, const ChainControls* controls,
                   int count, const ChunkRun& run) noexcept;
    // Mixes dry and echo and limits the mix into the outputs.
    void limiterPass(const korvo::Lanes* x, const korvo::Lanes* echo, const double* echoLevel,
                     const ChainControls* controls, double* outLeft, double* outRight, double* meter, int count,
                     double sampleRate, bool mono) noexcept;

    // Puts the length in both tap slots on the line's first sample after a preparation.
    void settleUnsetTap(int channel, int length) noexcept;
    bool lengthSteady(int channel, int length) const noexcept;
    void delayChannelsSteady(const korvo::Lanes* sent, const double* feedback, korvo::Lanes* echo,
                             const ChainControls* controls, int count, const ChunkRun& run) noexcept;
    void delayStep(double input, double* output, int length, double feedback, int channel, int blockLength, double step,
                   bool reverse) noexcept;
    Pair bitCrush(Pair x, double level, double sampleRate, bool rateChanged) noexcept;
};
