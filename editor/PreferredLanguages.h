#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvo
{
// The user's preferred languages, most preferred first, as language tags such as "ja_JP" or "de".
// On Linux they come from the standard locale environment: the colon-separated LANGUAGE list, then
// LC_ALL, LC_MESSAGES and LANG (the "C" and "POSIX" locales name no language).
juce::StringArray preferredLanguages();

// Reads the list from a given environment lookup; preferredLanguages() uses the process environment.
juce::StringArray preferredLanguagesFrom(const std::function<juce::String(const char*)>& environment);

// Tests choose the languages the window sees; an empty function restores the environment.
void setPreferredLanguagesForTesting(std::function<juce::StringArray()> source);

// Whether the first preferred language begins with the given two-letter code ("ja", "zh").
bool firstPreferredLanguageIs(const char* code);

// The default sans-serif typeface that can show the first preferred language's texts, or an empty
// string where the framework's own default serves.
juce::String typefaceForPreferredLanguage();
} // namespace korvo
