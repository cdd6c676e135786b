/*
 * Checks that in-memory WAV bytes become input audio: a mono file fills both channels at its own
 * rate, and a header claiming an impossible rate, length or channel count is refused with an error
 * naming the problem. Each case builds its bytes with wav(), passes them to read(), and checks the
 * InputAudio or the returned reason, which is empty on success.
 */
#include "tools/render/AudioInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A 16-bit PCM WAV file whose header says what the case needs, followed by `frames` frames of audio.
std::vector<std::uint8_t> wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t claimedDataBytes, int frames)
{
    std::vector<std::uint8_t> bytes;
    const auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    const auto u32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size follows the claimed data size, not the frames written, so a header can promise
    // far more audio than the bytes hold.
    u32(36 + claimedDataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2u);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    text("data");
    u32(claimedDataBytes);
    // Samples alternate 8192 and 57344, which as signed 16-bit is -8192, so in a mono file frame 0
    // reads +0.25.
    for (int i = 0; i < frames * channels; ++i)
        u16(static_cast<std::uint16_t>(i % 2 == 0 ? 8192 : 57344)); // +0.25, -0.25
    return bytes;
}

juce::String read(const std::vector<std::uint8_t>& bytes, korvo::render::InputAudio& audio, double maxSeconds = 3600.0)
{
    // The stream wraps the vector without copying, so `bytes` must stay alive for the call;
    // readInputAudio fills `audio` and returns an empty string when it succeeds.
    return korvo::render::readInputAudio(std::make_unique<juce::MemoryInputStream>(bytes.data(), bytes.size(), false),
                                         maxSeconds, audio);
}
} // namespace

TEST(AudioInput, AMonoFileFeedsBothChannelsAtItsOwnRate)
{
    korvo::render::InputAudio audio;
    ASSERT_EQ(read(wav(44100, 1, 8, 4), audio), "");
    EXPECT_EQ(audio.sampleRate, 44100.0);
    ASSERT_EQ(audio.samples.getNumSamples(), 4);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_FLOAT_EQ(audio.samples.getSample(channel, 0), 0.25f);
}

// A header is outside input: what it claims is refused with a reason before anything is made from it.
TEST(AudioInput, RefusesHeadersThatClaimWhatNoAudioIs)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Two hours is 8000 × 2 bytes × 7200 s claimed, past read()'s default limit of 3600 s, though
    // only four frames follow.
    const Case cases[] = {
        { "not audio at all", { 'h', 'e', 'l', 'l', 'o' }, "not a WAV, AIFF or FLAC file" },
        { "a rate of 100 Hz", wav(100, 1, 8, 4), "sample rate" },
        { "a rate of 3 MHz", wav(3000000, 1, 8, 4), "sample rate" },
        { "two hours at 8 kHz", wav(8000, 1, 8000u * 2 * 7200, 4), "length" },
        { "65 channels", wav(8000, 65, 8, 0), "channels" },
    };
    for (const auto& c : cases)
    {
        korvo::render::InputAudio audio;
        const auto why = read(c.bytes, audio);
        EXPECT_TRUE(why.contains(c.reason)) << c.what << ": " << why;
    }
}
