// libFuzzer target: the user's settings file (Korvo.settings: the window's zoom, the update switch). Any
// bytes there are read as settings or as no settings at all, and saving the zoom never loses a key the
// file held: a file that does not read as settings is left as it is.
#include "editor/WindowZoom.h"
#include "plugin/UserSettings.h"
#include "tests/fuzz/FuzzHarness.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace
{
struct Nothing
{
};

bool isAZoomChoice(int percent)
{
    return std::find(korvo::kWindowZooms.begin(), korvo::kWindowZooms.end(), percent) != korvo::kWindowZooms.end();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A home folder of the fuzzer's own: the settings file it writes over and over is never the user's.
    char folder[] = "/tmp/korvo-settings-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        std::abort();
    setenv("HOME", folder, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvo::fuzz::kept<Nothing>();
    const auto file = korvo::userSettingsOptions().getDefaultFile();
    if (!file.getParentDirectory().createDirectory())
        std::abort();
    {
        std::ofstream out(file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    if (!isAZoomChoice(korvo::savedWindowZoom()))
        std::abort();
    korvo::isUpdateCheckOffInUserSettings();

    const auto before = korvo::readUserSettings();
    korvo::saveWindowZoom(125);
    if (!before)
    {
        juce::MemoryBlock now;
        file.loadFileAsData(now);
        if (now.getSize() != size || (size > 0 && std::memcmp(now.getData(), data, size) != 0))
            std::abort(); // an unreadable file was rewritten
        return 0;
    }
    const auto after = korvo::readUserSettings();
    if (!after || after->getValue("windowZoom", {}) != "125")
        std::abort(); // the zoom was not kept
    for (const auto& key : before->getAllKeys())
        if (!key.equalsIgnoreCase("windowZoom") && after->getValue(key, {}) != before->getValue(key, {}))
            std::abort(); // a value the file held was lost or changed
    return 0;
}
