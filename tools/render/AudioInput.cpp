#include "tools/render/AudioInput.h"

#include <cmath>
#include <limits>

namespace korvo::render
{
namespace
{
// The rates the plug-in is made for, with room on both sides.
constexpr double kLowestRate = 1000.0;
constexpr double kHighestRate = 1536000.0;
// More than any recording setup writes into one file; a header claiming tens of thousands made every
// read crawl through all of them.
constexpr unsigned kMostChannels = 64;
} // namespace

juce::String readInputAudio(std::unique_ptr<juce::InputStream> stream, double maxSeconds, InputAudio& audio)
{
    if (stream == nullptr)
        return "it cannot be opened";
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(std::move(stream)));
    if (reader == nullptr)
        return "not a WAV, AIFF or FLAC file it can decode";
    if (!std::isfinite(reader->sampleRate) || reader->sampleRate < kLowestRate || reader->sampleRate > kHighestRate)
        return "its sample rate (" + juce::String(reader->sampleRate) + " Hz) is not one audio is played at";
    if (reader->numChannels < 1 || reader->numChannels > kMostChannels)
        return "it has " + juce::String(reader->numChannels) + " channels, not 1 to " + juce::String(kMostChannels);
    const auto length = reader->lengthInSamples;
    if (length < 0 || static_cast<double>(length) > reader->sampleRate * maxSeconds ||
        length > std::numeric_limits<int>::max())
        return "its length (" + juce::String(length) + " samples) is negative or longer than " +
               juce::String(maxSeconds / 60.0) + " minutes";

    const int samples = static_cast<int>(length);
    audio.samples.setSize(2, samples);
    audio.samples.clear();
    audio.sampleRate = reader->sampleRate;
    if (!reader->read(&audio.samples, 0, samples, 0, true, reader->numChannels > 1))
        return "its audio data cannot be read";
    if (reader->numChannels == 1)
        audio.samples.copyFrom(1, 0, audio.samples, 0, 0, samples);
    return {};
}
} // namespace korvo::render
