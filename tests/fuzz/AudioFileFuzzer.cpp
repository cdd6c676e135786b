// libFuzzer target: an audio file given to korvo-render (WAV, AIFF or FLAC, through JUCE's readers) is
// decoded or refused with a reason, never a crash, a sanitizer report or a buffer of what its header
// merely claims.
#include "tests/fuzz/FuzzHarness.h"
#include "tools/render/AudioInput.h"

#include <cstdint>
#include <cstdlib>

namespace
{
struct Nothing
{
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvo::fuzz::kept<Nothing>();
    korvo::render::InputAudio audio;
    // Half a second, not the tool's hour: a longer file is refused by the same check, and each input is
    // decoded quickly enough for the fuzzer to try many.
    const auto why =
        korvo::render::readInputAudio(std::make_unique<juce::MemoryInputStream>(data, size, false), 0.5, audio);
    if (why.isEmpty() && audio.samples.getNumChannels() != 2)
        std::abort();
    return 0;
}
