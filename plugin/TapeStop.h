#pragma once

#include <memory>

// The tape stop. While a stop switch is on it records the processed sound and replaces it with a playback
// of the recording that slows from normal speed to a standstill over the stop's length S (speed
// (1 - t/S)^0.95, so it moves about S / 1.95 samples through the recording), then fades out over one block
// and stays silent. Recording goes on at full speed, so the playback never catches up with it. When the
// switches are released the processed sound comes back with a 0.1 ms fade-in. Block processing calls it on
// the audio thread; prepare() comes between blocks.
class TapeStop
{
public:
    // The fade-in follows the rate. The capture buffers, `bufferLength` samples each, are made here, so the
    // audio thread never allocates them, and only when the rate changes: a stop running then starts its
    // capture afresh, because its positions pointed into the old buffers.
    void prepare(double sampleRate, int bufferLength);

    // A block with a stop switch on, after the engine: records it and replaces it with the playback.
    // `sixteenths` is the stop's length in sixteenth notes at `tempo`. In a mono block both pointers refer
    // to the same samples, and the fade-out scales them twice.
    void process(double* left, double* right, int n, double sixteenths, double tempo, double sampleRate) noexcept;

    // A block with every stop switch off, after the engine: the 0.1 ms fade-in if a stop has just been
    // released (scaling mono samples twice, like the fade-out), and the next stop starts afresh.
    void resume(double* left, double* right, int n) noexcept;

    // For tests: where the stop stands.
    bool started() const noexcept { return running; }
    bool fadeInDue() const noexcept { return heard; }
    int writeIndex() const noexcept { return writePosition; }
    double readPosition() const noexcept { return playPosition; }
    const double* capture(int channel) const noexcept { return buffers[channel].get(); }
    int captureRate() const noexcept { return buffersRateTruncated; }
    double fadeInSamples() const noexcept { return resumeFadeSamples; }

private:
    bool captureReady(double sampleRate) const noexcept;

    std::unique_ptr<double[]> buffers[2];
    int bufferLength = 0;
    // The exact rate the buffers were made for, and that rate truncated.
    double buffersRate = 0.0;
    int buffersRateTruncated = 0;

    // A stop has started: this block continues it rather than beginning a new capture.
    bool running = false;
    int writePosition = 0;
    double playPosition = 0.0;
    double speed = 1.0;
    double remaining = 1.0; // the part of the slow-down still to go, from 1 to below 0
    double fadeOut = 0.0;

    // A stop has been heard and the fade-in after it has not finished.
    bool heard = false;
    double resumeGain = 0.0;
    double resumeFadeSamples = 0.0;
};
