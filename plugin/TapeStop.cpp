#include "plugin/TapeStop.h"

#include "dsp/ExactPow.h"
#include "dsp/SaturatingCast.h"

#include <algorithm>

void TapeStop::prepare(double sampleRate, int length)
{
    resumeFadeSamples = 0.1 * sampleRate / 1000.0;
    if (captureReady(sampleRate))
        return;

    for (auto& buffer : buffers)
    {
        buffer.reset();
        buffer = std::make_unique<double[]>(static_cast<size_t>(length));
    }
    bufferLength = length;
    buffersRate = sampleRate;
    buffersRateTruncated = korvo::saturatingTruncate<int>(sampleRate);

    running = false;
    writePosition = 0;
    playPosition = 0.0;
    speed = 1.0;
    remaining = 1.0;
}

bool TapeStop::captureReady(double sampleRate) const noexcept
{
    return buffers[0] != nullptr && buffers[1] != nullptr && buffersRate == sampleRate;
}

void TapeStop::resume(double* left, double* right, int n) noexcept
{
    fadeOut = 0.0;
    running = false;
    speed = 1.0;
    remaining = 1.0;

    for (int i = 0; i < n && heard; ++i)
    {
        resumeGain += 1.0 / resumeFadeSamples;
        if (resumeGain > 1.0)
        {
            heard = false;
            resumeGain = 0.0;
            break;
        }
        left[i] *= resumeGain;
        right[i] *= resumeGain;
    }
}

void TapeStop::process(double* left, double* right, int n, double sixteenths, double tempo, double sampleRate) noexcept
{
    heard = true;
    const int stopLength = std::min(
        korvo::saturatingTruncate<int>((60000.0 / tempo) * 0.25 * sixteenths * sampleRate / 1000.0), bufferLength);

    const bool starting = !running;
    running = true;
    if (starting)
        writePosition = 0;

    const bool ready = captureReady(sampleRate);
    double* const captureLeft = buffers[0].get();
    double* const captureRight = buffers[1].get();

    // The block goes into the capture buffers in pieces: up to their end, and on from their start. (Before
    // the first preparation there are no buffers, and the position only counts on.)
    if (bufferLength == 0)
        writePosition += n;
    for (int i = 0; i < n && bufferLength > 0;)
    {
        const int piece = std::min(n - i, bufferLength - writePosition);
        if (ready)
        {
            std::copy(left + i, left + i + piece, captureLeft + writePosition);
            std::copy(right + i, right + i + piece, captureRight + writePosition);
        }
        i += piece;
        writePosition += piece;
        if (writePosition == bufferLength)
            writePosition = 0;
    }

    // Playback starts at this block's first captured sample.
    if (starting)
        playPosition = writePosition - n;

    if (!ready)
        return;

    // Each sample's speed for the next is the part of the slow-down still to go to the power 0.95. The
    // parts for a stretch of samples come first and all their powers at once (the exact pow works out
    // several at a time), then the playback through them. The part only ever shrinks, so the samples that
    // take a speed are the stretch's first ones; at the standstill none does, and no pow is needed.
    constexpr int kStretch = 64;
    for (int start = 0; start < n; start += kStretch)
    {
        const int m = std::min(kStretch, n - start);
        double remainingAfter[kStretch], speedAfter[kStretch];
        double stillToGo = remaining;
        int withSpeed = 0;
        for (int j = 0; j < m; ++j)
        {
            stillToGo -= 1.0 / stopLength;
            remainingAfter[j] = stillToGo;
            speedAfter[j] = stillToGo;
            withSpeed += stillToGo > 0.0 ? 1 : 0;
        }
        korvo::exactPow(speedAfter, withSpeed, 0.95);

        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            const double p = playPosition;
            const int k = static_cast<int>(p);
            const auto interpolate = [&](const double* capture)
            {
                const double a = capture[k];
                const double b = k + 1 < bufferLength ? capture[k + 1] : 0.0;
                return (b - a) * (p - k) + a;
            };
            left[i] = interpolate(captureLeft);
            right[i] = interpolate(captureRight);

            remaining = remainingAfter[j];
            playPosition += speed;

            // At the standstill the playback fades out over one block and stays silent.
            if (remaining < 0.0)
            {
                speed = 0.000001;
                fadeOut += 1.0 / n;
                left[i] *= 1.0 - fadeOut;
                right[i] *= 1.0 - fadeOut;
                if (fadeOut > 1.0)
                {
                    left[i] *= 0.0;
                    right[i] *= 0.0;
                }
            }
            if (remaining > 0.0)
                speed = speedAfter[j];
            if (playPosition >= bufferLength)
                playPosition = 0.0;
        }
    }
}
