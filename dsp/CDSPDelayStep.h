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
    buffer[writeIndex[c]] = input + feedback * forwardOut[c];

    int r = reverseCount[c];
    double fadeInGain;
    if (r < blockLength)
    {
        reverseFadeIn[c] += step;
        fadeInGain = reverseFadeIn[c];
    }
    else
    {
        reverseFadeIn[c] = 1.0;
        fadeInGain = 1.0;
    }

    if (length >= blockLength && r > length - blockLength)
        reverseFadeOut[c] += step;

    forwardOut[c] = buffer[wrap(writeIndex[c] - tapLength[c][previousSlot[c]])];
    reverseOut[c] = (1.0 - reverseFadeOut[c]) * buffer[wrap(reverseStart[c] - r)] * fadeInGain;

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

    if (++writeIndex[c] == bufferLength)
        writeIndex[c] = 0;

    reverseCount[c] = r + 1;
    if (r + 1 >= length)
    {
        reverseCount[c] = 1;
        reverseStart[c] = writeIndex[c];
    }

    if (blockEnd[c])
    {
        lastLength[c] = length;
        if (lengthChanging[c] == 1)
            std::swap(previousSlot[c], currentSlot[c]);
    }
}
