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

bool isUpdateCheckOffInUserSettings()
{
    const auto options = userSettingsOptions();
    const auto file = options.getDefaultFile();
    if (!file.existsAsFile())
        return false;
    const juce::PropertiesFile settings(file, options);
    return settings.getValue("updateCheck").trim().equalsIgnoreCase("off");
}
} // namespace korvo
