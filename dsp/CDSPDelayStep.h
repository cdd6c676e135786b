#pragma once

#include "dsp/CDSP.h"

#include <utility>

// A read position is the difference of two positions; one wrap covers every difference the delay line
// forms, and the clamp keeps a length of exactly bufferLength on the sample just written.
inline int CDSP::wrap(int index) const noexcept
{
    if (index < 0)
        index += bufferLength;
    if (index >= bufferLength)
        index = bufferLength - 1;
    return index;
}

// What one sample does on the line, written once for every path through it: delayStep below, which runs
// sample by sample and also cross-fades length changes, and the steady stretches of delayPass, which run
// the same operations in plain loops. The paths must give the same samples and leave the same state;
// BitIdentity.EngineMatchesTheLiteralEngineBitForBit and the DelayLine tests hold them to it.
namespace korvo::delayline
{
// The sample written: the input plus feedback from the forward tap's previous output (one channel, or
// both in the two lanes).
template <typename Sample>
__attribute__((always_inline)) inline Sample written(Sample input, Sample feedback, Sample forward) noexcept
{
    return input + feedback * forward;
}

// The reversed tap's fade-in over the first block of each segment; afterwards it holds at 1.
__attribute__((always_inline)) inline double fadeInGain(int count, int blockLength, double step,
                                                        double& fadeIn) noexcept
{
    if (count < blockLength)
    {
        fadeIn += step;
        return fadeIn;
    }
    fadeIn = 1.0;
    return 1.0;
}

// The reversed tap's fade-out over the last block of a segment at least a block long.
__attribute__((always_inline)) inline void fadeOutMoves(int count, int length, int blockLength, double step,
                                                        double& fadeOut) noexcept
{
    if (length >= blockLength && count > length - blockLength)
        fadeOut += step;
}

__attribute__((always_inline)) inline double reversed(double fadeOut, double sample, double fadeInGain) noexcept
{
    return (1.0 - fadeOut) * sample * fadeInGain;
}

// The write position and the reversed segment's count after m samples that stay within the buffer and
// the segment (m = 1 always does): a count that reaches the length starts the next segment here.
__attribute__((always_inline)) inline void moveOn(int& writeAt, int& count, int& segmentStart, int m, int length,
                                                  int bufferLength) noexcept
{
    writeAt += m;
    if (writeAt == bufferLength)
        writeAt = 0;
    count += m;
    if (count >= length)
    {
        count = 1;
        segmentStart = writeAt;
    }
}
} // namespace korvo::delayline

// The buffer is written with feedback from the forward tap. The forward tap reads a fixed distance behind
// the write position; the reversed tap plays the preceding segment of `length` samples backwards. When
// the length changes, both taps cross-fade from the old to the new distance over exactly one block, and
// the slots are exchanged on the block's last sample. Inline, so that block processing runs it without a
// call; `step` is 1 / blockLength, worked out once per block by the caller.
__attribute__((always_inline)) inline void CDSP::delayStep(double input, double* output, int length, double feedback,
                                                           int channel, int blockLength, double step,
                                                           bool reverse) noexcept
{
    const int c = channel;
    double* const buffer = delayBuffer[c].get();

    if (lastLength[c] != static_cast<double>(length) && lengthChanging[c] == 0)
        lengthChanging[c] = 1;

    tapLength[c][currentSlot[c]] = length;

    // The forward output of the previous call is the only source of feedback, also in reverse mode.
    buffer[writeIndex[c]] = korvo::delayline::written(input, feedback, forwardOut[c]);

    int r = reverseCount[c];
    const double fadeInGain = korvo::delayline::fadeInGain(r, blockLength, step, reverseFadeIn[c]);
    korvo::delayline::fadeOutMoves(r, length, blockLength, step, reverseFadeOut[c]);

    forwardOut[c] = buffer[wrap(writeIndex[c] - tapLength[c][previousSlot[c]])];
    reverseOut[c] = korvo::delayline::reversed(reverseFadeOut[c], buffer[wrap(reverseStart[c] - r)], fadeInGain);

    if (lengthChanging[c] == 1)
    {
        // While either channel cross-fades a length change, the right channel's reversed segment follows
        // the left channel's count, so both sides turn around together.
        reverseCount[1] = reverseCount[0];

        crossfadeForward[c] += step;
        crossfadeReverse[c] += step;
        const double xf = crossfadeForward[c];
        const double xr = crossfadeReverse[c];

        forwardOut[c] = (1.0 - xf) * forwardOut[c] + xf * buffer[wrap(writeIndex[c] - tapLength[c][currentSlot[c]])];

        r = reverseCount[c];
        reverseOut[c] = (1.0 - xr) * reverseOut[c] + xr * buffer[wrap(reverseStart[c] - r)];
    }

    *output = reverse ? reverseOut[c] : forwardOut[c];

    // The count moves on from the one this sample used: while a length change cross-fades, that is the
    // left channel's on the right.
    reverseCount[c] = r;
    korvo::delayline::moveOn(writeIndex[c], reverseCount[c], reverseStart[c], 1, length, bufferLength);

    if (blockEnd[c])
    {
        lastLength[c] = length;
        if (lengthChanging[c] == 1)
            std::swap(previousSlot[c], currentSlot[c]);
    }
}
