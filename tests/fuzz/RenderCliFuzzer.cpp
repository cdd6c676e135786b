// libFuzzer target: korvo-render's command line. Any arguments (the input split at zero bytes) give
// options or a one-line error, never a crash or a sanitizer report.
#include "tests/fuzz/FuzzHarness.h"
#include "tools/render/RenderOptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Nothing
{
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvo::fuzz::kept<Nothing>();
    std::vector<std::string> arguments;
    const auto* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i)
        if (i == size || data[i] == 0)
        {
            arguments.emplace_back(text + start, i - start);
            start = i + 1;
        }
    const auto parsed = korvo::render::parseCommandLine(arguments);
    // Options, help, or a reason: never silence.
    if (!parsed.options && !parsed.helpRequested && parsed.error.isEmpty())
        std::abort();
    return 0;
}
