#include "dsp/CDSPDelayStep.h"
#include "dsp/WidestSimd.h"

#include <algorithm>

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
// without the cross-fade, with each channel's state in locals. Between the moments where something turns
// (the write position wrapping, a segment of the reversed tap ending, its fades starting or stopping, a
// read position wrapping, the reverse switch) the positions only count up or down, and a stretch runs
// as a plain loop over pointers.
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

    // One sample. The reversed tap is read only when it is heard, and on the chunk's last sample, which
    // leaves its value in the engine; every call works it out afresh before using it.
    const auto advance = [&](Tap & t, double input, double fb, bool reverse, bool last) __attribute__((always_inline))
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

    // Samples from..until-1 of channel c through one stretch; returns where the stretch ended. Within it
    // the read positions neither wrap nor need the clamp, and the fades either move every sample or not
    // at all.
    const auto stretch = [&](Tap & t, int c, int from, int until) __attribute__((always_inline))
    {
        const bool reverse = controls[from].reverse;
        int m = std::min(until - from, bufferLength - t.w);
        m = std::min(m, t.length - t.r);
        const bool fadingIn = t.r < blockLength;
        if (fadingIn)
            m = std::min(m, blockLength - t.r);
        const bool fadingOut = t.fadesOut && t.r > t.fadeOutAfter;
        if (t.fadesOut && !fadingOut)
            m = std::min(m, t.fadeOutAfter - t.r + 1);
        int forwardAt = t.w - t.tap;
        if (forwardAt < 0)
        {
            m = std::min(m, -forwardAt);
            forwardAt += bufferLength;
        }
        int backwardAt = t.start - t.r;
        if (reverse)
        {
            if (backwardAt >= 0)
                m = std::min(m, backwardAt + 1);
            else
                backwardAt += bufferLength;
        }
        for (int k = 1; k < m; ++k)
            if (controls[from + k].reverse != reverse)
            {
                m = k;
                break;
            }
        // One sample, or positions the stretch does not cover (a tap longer than the buffer, a count
        // outside its segment): the step as it is.
        const bool covered = t.tap >= 0 && t.tap <= bufferLength && t.r >= 1 && forwardAt >= 0 &&
                             (!reverse || (t.start >= 0 && backwardAt >= 0 && backwardAt < bufferLength));
        if (m < 2 || !covered)
        {
            echo[from][c] = advance(t, sent[from][c], feedback[from], reverse, false);
            return from + 1;
        }

        double* const written = t.buffer + t.w;
        const double* const forward = t.buffer + forwardAt;
        double value = t.forward;
        if (reverse)
        {
            const double* const backward = t.buffer + backwardAt;
            double fadeIn = t.fadeIn, fadeOut = t.fadeOut, out = t.backward;
            for (int k = 0; k < m; ++k)
            {
                written[k] = sent[from + k][c] + feedback[from + k] * value;
                double fadeInGain = 1.0;
                if (fadingIn)
                {
                    fadeIn += step;
                    fadeInGain = fadeIn;
                }
                if (fadingOut)
                    fadeOut += step;
                value = forward[k];
                out = (1.0 - fadeOut) * backward[-k] * fadeInGain;
                echo[from + k][c] = out;
            }
            t.fadeIn = fadingIn ? fadeIn : 1.0;
            t.fadeOut = fadeOut;
            t.backward = out;
        }
        else
        {
            for (int k = 0; k < m; ++k)
            {
                written[k] = sent[from + k][c] + feedback[from + k] * value;
                value = forward[k];
                echo[from + k][c] = value;
            }
            // The fades move on as they would have sample by sample.
            if (fadingIn)
                for (int k = 0; k < m; ++k)
                    t.fadeIn += step;
            else
                t.fadeIn = 1.0;
            if (fadingOut)
                for (int k = 0; k < m; ++k)
                    t.fadeOut += step;
        }
        t.forward = value;

        t.w += m;
        if (t.w == bufferLength)
            t.w = 0;
        t.r += m;
        if (t.r >= t.length)
        {
            t.r = 1;
            t.start = t.w;
        }
        return from + m;
    };

    Tap taps[2] = { load(0, run.leftLength), load(1, run.rightLength) };
    for (int c = 0; c < 2; ++c)
    {
        Tap& t = taps[c];
        const int last = count - 1;
        for (int i = 0; i < last;)
            i = stretch(t, c, i, last);
        echo[last][c] = advance(t, sent[last][c], feedback[last], controls[last].reverse, true);
        store(c, t);
    }
}
