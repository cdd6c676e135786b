#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace korvo
{
// Where the user's own settings for Korvo live and in what form: a JUCE properties file in XML in the
// platform's usual per-user folder (on Linux ~/.config/TARVIK-AUDIO/Korvo.settings, on macOS
// ~/Library/Application Support/TARVIK-AUDIO, on Windows the roaming application data folder).
juce::PropertiesFile::Options userSettingsOptions();

// Every value the user's settings file holds, by name: none when there is no file, nothing at all when
// the file is there but does not read as settings (damaged, or a slip in a hand edit). The file is
// outside input, read through the same guarded parser as a project's state.
std::optional<juce::StringPairArray> readUserSettings();

// One value from the user's settings file, trimmed; empty when the file or the key is missing.
juce::String userSetting(const char* key);

// Sets one value in the user's settings file, keeping everything else it holds as it is. False, with the
// file left untouched, when it is there but does not read as settings (rewritten, it would lose whatever
// the user had put in it), or when it cannot be written.
bool writeUserSetting(const char* key, const juce::String& value);

// The user's settings say updateCheck = off.
bool isUpdateCheckOffInUserSettings();
} // namespace korvo
