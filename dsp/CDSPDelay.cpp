#include "dsp/CDSPDelayStep.h"
#include "dsp/WidestSimd.h"

using korvo::Lanes;

void CDSP::delay(double input, double* output, int length, double feedback, int channel, int blockLength,
                 bool reverse) noexcept
{
    delayStep(input, output, length, feedback, channel, blockLength, 1.0 / blockLength, reverse);
}

// The line runs whether or not the delay is on: switching it on brings back echoes of what was played.
// Feedback rises with the echo level.
void CDSP::delayPass(const Lanes* sent, const double* echoLevel, Lanes* echo, const ChainControls* controls, int count,
                     const ChunkRun& run) noexcept
{
    double feedback[kChunk];
    for (int i = 0; i < count; ++i)
        feedback[i] = 0.2 * echoLevel[i] + 0.4;

    // Without a length change under way the two channels do not touch each other's state, and each runs
    // through the chunk on its own.
    if (lengthSteady(0, run.leftLength) && lengthSteady(1, run.rightLength))
    {
        if (run.endsBlock)
            markBlockEnd();
        delayChannelSteady(0, sent, feedback, echo, controls, count, run.leftLength, run);
        delayChannelSteady(1, sent, feedback, echo, controls, count, run.rightLength, run);
        return;
    }

    for (int i = 0; i < count; ++i)
    {
        if (run.endsBlock && i == count - 1)
            markBlockEnd();
        const bool reverse = controls[i].reverse;
        double left = 0.0, right = 0.0;
        delayStep(sent[i][0], &left, run.leftLength, feedback[i], 0, run.blockLength, run.step, reverse);
        delayStep(sent[i][1], &right, run.rightLength, feedback[i], 1, run.blockLength, run.step, reverse);
        echo[i] = Lanes { left, right };
    }
}

bool CDSP::lengthSteady(int channel, int length) const noexcept
{
    return lengthChanging[channel] == 0 && lastLength[channel] == static_cast<double>(length);
}

// delayStep for a channel whose length stays as it is for the whole chunk, with the state in locals:
// the same operations in the same order, without the cross-fade.
KORVO_WIDEST_SIMD void CDSP::delayChannelSteady(int c, const Lanes* sent, const double* feedback, Lanes* echo,
                                                const ChainControls* controls, int count, int length,
                                                const ChunkRun& run) noexcept
{
    double* const buffer = delayBuffer[c].get();
    const int blockLength = run.blockLength;
    const double step = run.step;
    tapLength[c][currentSlot[c]] = length;
    const int tap = tapLength[c][previousSlot[c]];
    const bool fadesOut = length >= blockLength;
    const int fadeOutAfter = length - blockLength;

    int w = writeIndex[c];
    int r = reverseCount[c];
    int start = reverseStart[c];
    double fadeIn = reverseFadeIn[c];
    double fadeOut = reverseFadeOut[c];
    double forward = forwardOut[c];
    double backward = reverseOut[c];

    for (int i = 0; i < count; ++i)
    {
        buffer[w] = sent[i][c] + feedback[i] * forward;

        double fadeInGain;
        if (r < blockLength)
        {
            fadeIn += step;
            fadeInGain = fadeIn;
        }
        else
        {
            fadeIn = 1.0;
            fadeInGain = 1.0;
        }
        if (fadesOut && r > fadeOutAfter)
            fadeOut += step;

        forward = buffer[wrap(w - tap)];
        backward = (1.0 - fadeOut) * buffer[wrap(start - r)] * fadeInGain;
        echo[i][c] = controls[i].reverse ? backward : forward;

        if (++w == bufferLength)
            w = 0;
        if (++r >= length)
        {
            r = 1;
            start = w;
        }
    }

    writeIndex[c] = w;
    reverseCount[c] = r;
    reverseStart[c] = start;
    reverseFadeIn[c] = fadeIn;
    reverseFadeOut[c] = fadeOut;
    forwardOut[c] = forward;
    reverseOut[c] = backward;
    if (run.endsBlock)
        lastLength[c] = length;
}
