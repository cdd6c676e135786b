/*
 * Reads and writes the window zoom under one settings key, accepting only values listed in
 * kWindowZooms.
 */
#include "editor/WindowZoom.h"

#include "plugin/UserSettings.h"

#include <algorithm>

namespace korvo
{
namespace
{
constexpr const char* kZoomKey = "windowZoom";

bool isAChoice(int percent)
{
    return std::find(kWindowZooms.begin(), kWindowZooms.end(), percent) != kWindowZooms.end();
}
} // namespace

int savedWindowZoom()
{
    const auto percent = userSetting(kZoomKey).getIntValue();
    return isAChoice(percent) ? percent : 100;
}

bool saveWindowZoom(int percent)
{
    // The check comes first, so an invalid percent never reaches the settings file.
    return isAChoice(percent) && writeUserSetting(kZoomKey, juce::String(percent));
}
} // namespace korvo
