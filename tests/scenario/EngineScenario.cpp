// Renders one long, fixed scenario through the engine and the tape stop and writes every output sample and
// meter value as raw bytes, so that builds for other architectures or other vector code can be compared
// byte for byte with this machine's. The input and the controls are made from integers only (no libm), so
// any difference between two files comes from the engine itself.
//
// Usage: korvo_engine_scenario OUTPUT_FILE
#include "dsp/CDSP.h"
#include "plugin/TapeStop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// A fixed pseudo-random sequence (64-bit linear congruential, top bits), the same on every machine.
class Sequence
{
public:
    std::uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // A value in [-1, 1) with 2^-30 steps: exact in a double.
    double signedUnit() { return static_cast<double>(static_cast<std::int32_t>(next() << 1)) / 2147483648.0; }
    double unit() { return static_cast<double>(next()) / 2147483648.0; }

private:
    std::uint64_t state = 0x4b6f72766fULL;
};

struct Segment
{
    double sampleRate;
    bool mono;
    int seconds;
};

// Rates whose single-precision tangents (the distortion's EQ) agree across C libraries; block sizes
// from one sample up past the delay's segment lengths.
constexpr Segment kSegments[] = { { 48000.0, false, 24 }, { 44100.0, true, 6 }, { 96000.0, false, 10 } };
constexpr int kBlockSizes[] = { 512, 1, 37, 100, 700, 4096, 64, 333 };
constexpr double kTempos[] = { 120.0, 90.0, 140.5, 0.0, 174.0, 60.0 };
constexpr double kSixteenths[] = { 0.0, 1.0, 2.0, 3.0, 4.0, 8.0, 0.5, 6.0 };

// Input: a ramp-based saw with a bit of noise, in bursts with silence between them so that echoes ring
// out, and now and then a hot stretch above full scale for the limiter.
double input(int i, double channelDetune, Sequence& noise)
{
    const int period = 97 + static_cast<int>(channelDetune);
    const double saw = static_cast<double>(i % period) / static_cast<double>(period) * 2.0 - 1.0;
    const bool burst = (i / 12000) % 3 != 2;
    const double level = (i / 48000) % 5 == 3 ? 1.8 : 0.6;
    return burst ? level * (0.8 * saw + 0.2 * noise.signedUnit()) : 0.0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: korvo_engine_scenario OUTPUT_FILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr)
    {
        std::fprintf(stderr, "korvo_engine_scenario: cannot write %s\n", argv[1]);
        return 1;
    }

    CDSP engine;
    TapeStop tapeStop;
    Sequence controlsSequence, noise;
    std::vector<double> left, right, meter;
    std::vector<ChainControls> controls;
    std::size_t samples = 0;
    int t = 0, blockIndex = 0;

    for (const Segment& segment : kSegments)
    {
        engine.prepare(segment.sampleRate);
        tapeStop.prepare(segment.sampleRate, engine.bufferLength);
        const int total = segment.seconds * static_cast<int>(segment.sampleRate);
        ChainControls c;
        BlockSettings settings;
        settings.sampleRate = segment.sampleRate;
        settings.mono = segment.mono;
        double stopSixteenths = 0.0;

        for (int done = 0; done < total; ++blockIndex)
        {
            const int n = std::min(kBlockSizes[blockIndex % 8], total - done);
            // The controls move every few blocks, as a musician and automation would.
            if (blockIndex % 5 == 0)
            {
                c.distortionOn = controlsSequence.next() % 4 != 0;
                c.distortionMode = controlsSequence.next() % 3 == 0;
                c.distortionLevel = controlsSequence.unit();
                c.filterOn = controlsSequence.next() % 5 != 0;
                c.highPassLink = controlsSequence.next() % 2 == 0;
                c.lowPassLink = controlsSequence.next() % 2 == 0;
                c.delayOn = controlsSequence.next() % 6 != 0;
                c.delayLevel = controlsSequence.unit();
                c.reverse = controlsSequence.next() % 2 == 0;
                settings.leftSixteenths = kSixteenths[controlsSequence.next() % 8];
                settings.rightSixteenths = kSixteenths[controlsSequence.next() % 8];
                settings.tempo = kTempos[controlsSequence.next() % 6];
                if (settings.tempo <= 0.0)
                    settings.tempo = 1.0;
                // A stop engaged about a third of the time, of any length, and released again.
                const std::uint32_t stop = controlsSequence.next() % 9;
                stopSixteenths = stop < 3 ? 2.0 * static_cast<double>(1u << stop) : 0.0;
            }

            left.resize(static_cast<std::size_t>(n));
            right.resize(static_cast<std::size_t>(n));
            meter.resize(static_cast<std::size_t>(n));
            controls.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i, ++t)
            {
                const auto k = static_cast<std::size_t>(i);
                left[k] = input(t, 0.0, noise);
                right[k] = segment.mono ? left[k] : input(t, 4.0, noise);
                controls[k] = c;
                // The filter knob sweeps through both ranges and across the middle, sample by sample.
                controls[k].filterLevel = static_cast<double>(t % 96000) / 96000.0;
            }

            double* r = segment.mono ? left.data() : right.data();
            engine.processBlock(left.data(), r, controls.data(), n, settings, meter.data());
            if (stopSixteenths == 0.0)
                tapeStop.resume(left.data(), r, n);
            else
                tapeStop.process(left.data(), r, n, stopSixteenths, settings.tempo, segment.sampleRate);

            for (int i = 0; i < n; ++i)
            {
                const double frame[3] = { left[static_cast<std::size_t>(i)], r[i], meter[static_cast<std::size_t>(i)] };
                unsigned char bytes[sizeof frame];
                std::memcpy(bytes, frame, sizeof frame);
                std::fwrite(bytes, 1, sizeof bytes, out);
            }
            samples += static_cast<std::size_t>(n);
            done += n;
        }
    }

    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    std::fclose(out);
    if (!written)
    {
        std::fprintf(stderr, "korvo_engine_scenario: writing %s failed\n", argv[1]);
        return 1;
    }
    std::printf("korvo_engine_scenario: %zu frames, %d blocks\n", samples, blockIndex);
    return 0;
}
