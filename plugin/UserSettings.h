#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvo
{
// Where the user's own settings for Korvo live: a JUCE properties file in the platform's usual per-user
// folder (on Linux ~/.config/TARVIK-AUDIO/Korvo.settings, on macOS ~/Library/Application
// Support/TARVIK-AUDIO, on Windows the roaming application data folder).
juce::PropertiesFile::Options userSettingsOptions();

// One value from the user's settings file, trimmed; empty when the file or the key is missing.
juce::String userSetting(const char* key);

// The user's settings say updateCheck = off.
bool isUpdateCheckOffInUserSettings();
} // namespace korvo
