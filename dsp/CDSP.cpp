/*
 * Sizes both channels' delay buffers for a new rate and resets every piece of per-stream state:
 * delay taps, filter integrators, limiter, EQ and send sections. It sets the cached coefficient
 * rates to NaN so the next block works them out afresh. startBlock clears each block's cross-fade
 * state, and markBlockEnd flags both channels before the block's last sample.
 */
#include "dsp/CDSP.h"

void CDSP::prepare(double sampleRate)
{
    // Four seconds of samples, truncated: 4.0 * 48000 gives 192000.
    bufferLength = static_cast<int>(kDelayLineSeconds * sampleRate);
    // 1.1 ms in samples, truncated: 48000 * 1.1 / 1000 = 52.8 gives 52.
    holdLimit = static_cast<int>(sampleRate * 1.1 / 1000.0);

    for (auto& buffer : delayBuffer)
    {
        buffer.reset(); // release the old buffer before making the new one: peak memory stays lower
        buffer = std::make_unique<double[]>(static_cast<size_t>(bufferLength));
    }

    filterRange = FilterRange::none;
    for (int c = 0; c < 2; ++c)
    {
        reverseCount[c] = 1;
        lastLength[c] = 1.0;
        tapLengthUnset[c] = true;
        writeIndex[c] = 0;
        reverseStart[c] = 0;
        tapLength[c][0] = 0;
        tapLength[c][1] = 0;
        previousSlot[c] = 0;
        currentSlot[c] = 1;
        forwardOut[c] = 0.0;
        reverseOut[c] = 0.0;

        lowPassState1[c] = lowPassState2[c] = 0.0;
        highPassState1[c] = highPassState2[c] = 0.0;
        limiterSmoothed[c] = 0.0;
        limiterPeak[c] = 0.0;

        for (int s = 0; s < kEqSections; ++s)
        {
            eqX1[c][s] = eqX2[c][s] = eqY1[c][s] = eqY2[c][s] = 0.0;
            eqB0[c][s] = eqB1[c][s] = eqB2[c][s] = eqA1[c][s] = eqA2[c][s] = 0.0;
        }
    }

    for (int s = 0; s < 4; ++s)
    {
        hpB0[s] = hpB1[s] = hpB2[s] = hpA1[s] = hpA2[s] = 0.0;
        hpX1[s] = hpX2[s] = hpY1[s] = hpY2[s] = 0.0;
    }
    // NaN is unequal to every rate, so processBlock's rate checks always recompute the send and EQ
    // coefficients on the next block.
    sendLeftRate = sendRightRate = eqCoefficientsRate = std::numeric_limits<double>::quiet_NaN();
}

void CDSP::startBlock() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        crossfadeForward[c] = 0.0;
        crossfadeReverse[c] = 0.0;
        reverseFadeIn[c] = 0.0;
        reverseFadeOut[c] = 0.0;
        lengthChanging[c] = 0;
        blockEnd[c] = false;
    }
}

void CDSP::markBlockEnd() noexcept
{
    blockEnd[0] = true;
    blockEnd[1] = true;
}
