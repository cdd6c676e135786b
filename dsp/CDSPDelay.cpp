#include "dsp/CDSPDelayStep.h"
#include "dsp/WidestSimd.h"

#include <algorithm>

using korvo::Lanes;

void CDSP::delay(double input, double* output, int length, double feedback, int channel, int blockLength,
                 bool reverse) noexcept
{
    settleUnsetTap(channel, length);
    delayStep(input, output, length, feedback, channel, blockLength, 1.0 / blockLength, reverse);
}

// The line runs whether or not the delay is on: switching it on brings back echoes of what was played.
// Feedback rises with the echo level.
void CDSP::delayPass(const Lanes* sent, const double* echoLevel, Lanes* echo, const ChainControls* controls, int count,
                     const ChunkRun& run) noexcept
{
    settleUnsetTap(0, run.leftLength);
    settleUnsetTap(1, run.rightLength);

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

void CDSP::settleUnsetTap(int channel, int length) noexcept
{
    if (!tapLengthUnset[channel])
        return;
    tapLength[channel][0] = tapLength[channel][1] = length;
    lastLength[channel] = length;
    tapLengthUnset[channel] = false;
}

bool CDSP::lengthSteady(int channel, int length) const noexcept
{
    return lengthChanging[channel] == 0 && lastLength[channel] == static_cast<double>(length);
}

// delayStep for both channels while neither length changes: the same operations in the same order (the
// pieces in korvo::delayline), without the cross-fade, with each channel's state in locals. It must give
// exactly delayStep's samples and state: BitIdentity.EngineMatchesTheLiteralEngineBitForBit holds it. Between the
// moments where something turns (the write position wrapping, a segment of the reversed tap ending, its fades starting
// or stopping, a read position wrapping, the reverse switch, in either channel) the positions only count up or down,
// and a stretch runs as a plain loop over pointers; going forward, both channels in the two lanes.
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

    // One sample: delayStep without the cross-fade. The reversed tap is read only when it is heard, and
    // on the chunk's last sample, which leaves its value in the engine; every call works it out afresh
    // before using it.
    const auto advance = [&](Tap & t, double input, double fb, bool reverse, bool last) __attribute__((always_inline))
    {
        t.buffer[t.w] = korvo::delayline::written(input, fb, t.forward);
        const double fadeInGain = korvo::delayline::fadeInGain(t.r, blockLength, step, t.fadeIn);
        korvo::delayline::fadeOutMoves(t.r, t.length, blockLength, step, t.fadeOut);

        t.forward = t.buffer[wrap(t.w - t.tap)];
        if (reverse || last)
            t.backward = korvo::delayline::reversed(t.fadeOut, t.buffer[wrap(t.start - t.r)], fadeInGain);
        const double out = reverse ? t.backward : t.forward;

        korvo::delayline::moveOn(t.w, t.r, t.start, 1, t.length, bufferLength);
        return out;
    };

    // Where a stretch of channel t starting at sample `from` has to end at the latest: within it the read
    // positions neither wrap nor need the clamp, and the fades either move every sample or not at all.
    struct Stretch
    {
        int length;
        bool fadingIn, fadingOut, covered;
        int forwardAt, backwardAt;
    };
    const auto plan = [&](const Tap& t, int from, int until, bool reverse) __attribute__((always_inline))
    {
        Stretch s {};
        s.length = std::min(until - from, bufferLength - t.w);
        s.length = std::min(s.length, t.length - t.r);
        s.fadingIn = t.r < blockLength;
        if (s.fadingIn)
            s.length = std::min(s.length, blockLength - t.r);
        s.fadingOut = t.fadesOut && t.r > t.fadeOutAfter;
        if (t.fadesOut && !s.fadingOut)
            s.length = std::min(s.length, t.fadeOutAfter - t.r + 1);
        s.forwardAt = t.w - t.tap;
        if (s.forwardAt < 0)
        {
            s.length = std::min(s.length, -s.forwardAt);
            s.forwardAt += bufferLength;
        }
        s.backwardAt = t.start - t.r;
        if (reverse)
        {
            if (s.backwardAt >= 0)
                s.length = std::min(s.length, s.backwardAt + 1);
            else
                s.backwardAt += bufferLength;
        }
        // Positions a stretch does not cover (a tap longer than the buffer, a count outside its segment)
        // go through the step as it is.
        s.covered = t.tap >= 0 && t.tap <= bufferLength && t.r >= 1 && s.forwardAt >= 0 &&
                    (!reverse || (t.start >= 0 && s.backwardAt >= 0 && s.backwardAt < bufferLength));
        return s;
    };

    // The reversed tap of channel c over m samples from `from`.
    const auto reversed = [&](Tap & t, const Stretch& s, int c, int from, int m) __attribute__((always_inline))
    {
        double* const written = t.buffer + t.w;
        const double* const forward = t.buffer + s.forwardAt;
        const double* const backward = t.buffer + s.backwardAt;
        double value = t.forward, fadeIn = t.fadeIn, fadeOut = t.fadeOut, out = t.backward;
        for (int k = 0; k < m; ++k)
        {
            written[k] = korvo::delayline::written(sent[from + k][c], feedback[from + k], value);
            // Within a stretch the fades either move on every sample or not at all (see plan).
            double fadeInGain = 1.0;
            if (s.fadingIn)
            {
                fadeIn += step;
                fadeInGain = fadeIn;
            }
            if (s.fadingOut)
                fadeOut += step;
            value = forward[k];
            out = korvo::delayline::reversed(fadeOut, backward[-k], fadeInGain);
            echo[from + k][c] = out;
        }
        t.forward = value;
        t.fadeIn = s.fadingIn ? fadeIn : 1.0;
        t.fadeOut = fadeOut;
        t.backward = out;
    };

    // The fades of a forward stretch move on as they would have sample by sample.
    const auto fadesForward = [&](Tap & t, const Stretch& s, int m) __attribute__((always_inline))
    {
        if (s.fadingIn)
            for (int k = 0; k < m; ++k)
                t.fadeIn += step;
        else
            t.fadeIn = 1.0;
        if (s.fadingOut)
            for (int k = 0; k < m; ++k)
                t.fadeOut += step;
    };

    const auto moveOn = [&](Tap & t, int m) __attribute__((always_inline))
    {
        korvo::delayline::moveOn(t.w, t.r, t.start, m, t.length, bufferLength);
    };

    Tap left = load(0, run.leftLength), right = load(1, run.rightLength);
    const int last = count - 1;
    for (int i = 0; i < last;)
    {
        const bool reverse = controls[i].reverse;
        const Stretch l = plan(left, i, last, reverse), r = plan(right, i, last, reverse);
        int m = std::min(l.length, r.length);
        for (int k = 1; k < m; ++k)
            if (controls[i + k].reverse != reverse)
            {
                m = k;
                break;
            }
        if (m < 2 || !l.covered || !r.covered)
        {
            const double outLeft = advance(left, sent[i][0], feedback[i], reverse, false);
            const double outRight = advance(right, sent[i][1], feedback[i], reverse, false);
            echo[i] = Lanes { outLeft, outRight };
            ++i;
            continue;
        }

        if (reverse)
        {
            reversed(left, l, 0, i, m);
            reversed(right, r, 1, i, m);
        }
        else
        {
            // Both channels in the two lanes: the same operations on each.
            double* const writtenLeft = left.buffer + left.w;
            double* const writtenRight = right.buffer + right.w;
            const double* const forwardLeft = left.buffer + l.forwardAt;
            const double* const forwardRight = right.buffer + r.forwardAt;
            Lanes value { left.forward, right.forward };
            for (int k = 0; k < m; ++k)
            {
                const Lanes in = korvo::delayline::written(sent[i + k], korvo::both(feedback[i + k]), value);
                writtenLeft[k] = in[0];
                writtenRight[k] = in[1];
                value = Lanes { forwardLeft[k], forwardRight[k] };
                echo[i + k] = value;
            }
            left.forward = value[0];
            right.forward = value[1];
            fadesForward(left, l, m);
            fadesForward(right, r, m);
        }
        moveOn(left, m);
        moveOn(right, m);
        i += m;
    }
    const double outLeft = advance(left, sent[last][0], feedback[last], controls[last].reverse, true);
    const double outRight = advance(right, sent[last][1], feedback[last], controls[last].reverse, true);
    echo[last] = Lanes { outLeft, outRight };
    store(0, left);
    store(1, right);
}
