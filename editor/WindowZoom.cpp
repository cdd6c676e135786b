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
    if (!isAChoice(percent))
        return false;
    juce::PropertiesFile settings(userSettingsOptions());
    // A file that does not read as settings (damaged, or written by hand with a slip) is left as it is:
    // rewritten, it would hold the zoom alone and lose whatever the user had put in it.
    if (!settings.reload())
        return false;
    settings.setValue(kZoomKey, percent);
    return settings.saveIfNeeded();
}
} // namespace korvo
