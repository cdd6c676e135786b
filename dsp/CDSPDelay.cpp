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
    // through the chunk on its own. Closing the block changes nothing then: the lengths stay as they are.
    if (lengthSteady(0, run.leftLength) && lengthSteady(1, run.rightLength))
    {
        delayChannelsSteady(sent, feedback, echo, controls, count, run);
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

// delayStep for both channels while neither length changes: the same operations in the same order,
// without the cross-fade, with each channel's state in locals. The channels run side by side in one loop
// so that the processor overlaps their work.
KORVO_WIDEST_SIMD void CDSP::delayChannelsSteady(const Lanes* sent, const double* feedback, Lanes* echo,
                                                 const ChainControls* controls, int count, const ChunkRun& run) noexcept
{
    KORVO_LEAVES_WIDE_REGISTERS_CLEAN;
    struct Tap
    {
        double* buffer;
        int length, tap, fadeOutAfter;
        bool fadesOut;
        int w, r, start;
        double fadeIn, fadeOut, forward, backward;
    };
    const int blockLength = run.blockLength;
    const double step = run.step;
    const auto load = [&](int c, int length)
    {
        tapLength[c][currentSlot[c]] = length;
        return Tap { delayBuffer[c].get(),
                     length,
                     tapLength[c][previousSlot[c]],
                     length - blockLength,
                     length >= blockLength,
                     writeIndex[c],
                     reverseCount[c],
                     reverseStart[c],
                     reverseFadeIn[c],
                     reverseFadeOut[c],
                     forwardOut[c],
                     reverseOut[c] };
    };
    const auto store = [&](int c, const Tap& t)
    {
        writeIndex[c] = t.w;
        reverseCount[c] = t.r;
        reverseStart[c] = t.start;
        reverseFadeIn[c] = t.fadeIn;
        reverseFadeOut[c] = t.fadeOut;
        forwardOut[c] = t.forward;
        reverseOut[c] = t.backward;
    };
    // The reversed tap is read only when it is heard, and on the chunk's last sample, which leaves its
    // value in the engine; every call works it out afresh before using it.
    const auto advance = [&](Tap& t, double input, double fb, bool reverse, bool last)
    {
        t.buffer[t.w] = input + fb * t.forward;

        double fadeInGain;
        if (t.r < blockLength)
        {
            t.fadeIn += step;
            fadeInGain = t.fadeIn;
        }
        else
        {
            t.fadeIn = 1.0;
            fadeInGain = 1.0;
        }
        if (t.fadesOut && t.r > t.fadeOutAfter)
            t.fadeOut += step;

        t.forward = t.buffer[wrap(t.w - t.tap)];
        if (reverse || last)
            t.backward = (1.0 - t.fadeOut) * t.buffer[wrap(t.start - t.r)] * fadeInGain;
        const double out = reverse ? t.backward : t.forward;

        if (++t.w == bufferLength)
            t.w = 0;
        if (++t.r >= t.length)
        {
            t.r = 1;
            t.start = t.w;
        }
        return out;
    };

    Tap left = load(0, run.leftLength), right = load(1, run.rightLength);
    for (int i = 0; i < count; ++i)
    {
        const bool reverse = controls[i].reverse;
        const bool last = i == count - 1;
        const double l = advance(left, sent[i][0], feedback[i], reverse, last);
        const double r = advance(right, sent[i][1], feedback[i], reverse, last);
        echo[i] = Lanes { l, r };
    }
    store(0, left);
    store(1, right);
}
