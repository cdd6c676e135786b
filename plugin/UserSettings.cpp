#include "plugin/UserSettings.h"

namespace korvo
{
juce::PropertiesFile::Options userSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Korvo";
    options.filenameSuffix = "settings";
#if JUCE_LINUX || JUCE_BSD
    // JUCE puts the folder under the home folder itself; the usual place is the configuration folder.
    options.folderName = ".config/TARVIK-AUDIO";
#else
    options.folderName = "TARVIK-AUDIO";
#endif
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::String userSetting(const char* key)
{
    const auto options = userSettingsOptions();
    const auto file = options.getDefaultFile();
    // Only read: a missing file stays missing until something is saved.
    if (!file.existsAsFile())
        return {};
    const juce::PropertiesFile settings(file, options);
    return settings.getValue(key).trim();
}

bool isUpdateCheckOffInUserSettings()
{
    return userSetting("updateCheck").equalsIgnoreCase("off");
}
} // namespace korvo
