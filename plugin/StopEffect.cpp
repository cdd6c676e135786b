#include "plugin/PluginProcessor.h"

#include "dsp/DisplayValue.h"
#include "dsp/SaturatingCast.h"

#include <algorithm>
#include <cmath>

// The capture buffers hold four seconds at the prepared rate, like the delay buffers. They are made here,
// in preparation, whenever the rate changes, so the audio thread never allocates them. A stop that is
// running when they are remade starts its capture afresh: its positions pointed into the old buffers.
void KorvoAudioProcessor::prepareStopBuffers(double sampleRate)
{
    if (captureBuffersReady(sampleRate))
        return;

    for (auto& buffer : stopBuffer)
    {
        buffer.reset();
        buffer = std::make_unique<double[]>(static_cast<size_t>(dsp->bufferLength));
    }
    stopBufferSampleRate = sampleRate;
    stopBufferRate = korvo::saturatingTruncate<int>(sampleRate);

    stopWriteIndex = 0;
    stopReadPosition = 0.0;
    stopSpeed = 1.0;
    stopRemaining = 1.0;
}

bool KorvoAudioProcessor::captureBuffersReady(double sampleRate) const noexcept
{
    return stopBuffer[0] != nullptr && stopBuffer[1] != nullptr && stopBufferSampleRate == sampleRate;
}

// After a stop is released the processed sound comes back with a 0.1 ms fade-in. In a mono block both
// pointers refer to the same sample, which is then scaled twice.
void KorvoAudioProcessor::applyResumeFade(double* left, double* right, int i) noexcept
{
    if (!stopWasActive)
        return;

    resumeGain += 1.0 / resumeFadeSamples;
    if (resumeGain > 1.0)
    {
        stopWasActive = false;
        resumeGain = 0.0;
        return;
    }
    left[i] *= resumeGain;
    right[i] *= resumeGain;
}

// Records the processed block and replaces it with a playback that slows from normal speed to a
// standstill over S samples (speed (1 - t/S)^0.95), then fades out over one block and stays silent.
void KorvoAudioProcessor::processStopBlock(double* left, double* right, int n, double tempo, double sampleRate) noexcept
{
    const double sixteenths = stopSixteenths.load(std::memory_order_relaxed);
    if (sixteenths == 0.0)
    {
        stopSpeed = 1.0;
        stopRemaining = 1.0;
        return;
    }

    stopWasActive = true;
    const int bufferLength = dsp->bufferLength;
    const int stopLength = std::min(
        korvo::saturatingTruncate<int>((60000.0 / tempo) * 0.25 * sixteenths * sampleRate / 1000.0), bufferLength);

    if (stopSpeed == 1.0)
        stopWriteIndex = 0;

    const bool ready = captureBuffersReady(sampleRate);
    double* const captureLeft = stopBuffer[0].get();
    double* const captureRight = stopBuffer[1].get();

    for (int i = 0; i < n; ++i)
    {
        if (ready)
        {
            captureLeft[stopWriteIndex] = left[i];
            captureRight[stopWriteIndex] = right[i];
        }
        if (++stopWriteIndex == bufferLength)
            stopWriteIndex = 0;
    }

    if (stopSpeed == 1.0)
        stopReadPosition = stopWriteIndex - n;

    for (int i = 0; i < n; ++i)
    {
        if (ready)
        {
            const double p = stopReadPosition;
            const int k = static_cast<int>(p);
            const auto interpolate = [&](const double* capture)
            {
                const double a = capture[k];
                const double b = k + 1 < bufferLength ? capture[k + 1] : 0.0;
                return (b - a) * (p - k) + a;
            };
            left[i] = interpolate(captureLeft);
            right[i] = interpolate(captureRight);

            stopRemaining -= 1.0 / stopLength;
            stopReadPosition += stopSpeed;

            if (stopRemaining < 0.0)
            {
                stopSpeed = 0.000001;
                stopFadeOut += 1.0 / n;
                left[i] *= 1.0 - stopFadeOut;
                right[i] *= 1.0 - stopFadeOut;
                if (stopFadeOut > 1.0)
                {
                    left[i] *= 0.0;
                    right[i] *= 0.0;
                }
            }
            if (stopRemaining > 0.0)
                stopSpeed = std::pow(stopRemaining, 0.95);
            if (stopReadPosition >= bufferLength)
                stopReadPosition = 0.0;
        }

        // The scope shows the stopped sound: the display value goes into the history as it is.
        const double v = korvo::displayValue((left[i] + right[i]) * 0.5);
        stopDisplayValue.store(v, std::memory_order_relaxed);
        pushDisplayValue(v);
    }
}
