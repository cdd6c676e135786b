/*
 * Builds the user's language list from the locale environment variables, with a process-wide
 * override that tests install. preferredLanguages() uses that override when one is set; otherwise
 * it reads the real environment through preferredLanguagesFrom. The two helpers at the end look
 * only at the list's first entry.
 */
#include "editor/PreferredLanguages.h"

#include <cstdlib>

namespace korvo
{
namespace
{
std::function<juce::StringArray()>& testSource()
{
    // A function-local static, so the override exists at first use and is shared by every caller;
    // it stays empty until a test sets it.
    static std::function<juce::StringArray()> source;
    return source;
}

// "ja_JP.UTF-8@euro" -> "ja_JP"; the C and POSIX locales carry no language.
juce::String languageTag(const juce::String& locale)
{
    const auto tag = locale.upToFirstOccurrenceOf(".", false, false).upToFirstOccurrenceOf("@", false, false).trim();
    if (tag.isEmpty() || tag == "C" || tag == "POSIX")
        return {};
    return tag;
}
} // namespace

juce::StringArray preferredLanguagesFrom(const std::function<juce::String(const char*)>& environment)
{
    juce::StringArray languages;
    // LANGUAGE is a priority list, but only honoured when a locale is set at all (as gettext does).
    juce::String locale;
    // The first non-empty variable wins: with LC_ALL unset and LANG "de_DE.UTF-8", the locale is
    // "de_DE.UTF-8".
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        locale = environment(variable);
        if (locale.isNotEmpty())
            break;
    }
    if (languageTag(locale).isNotEmpty())
        for (const auto& entry : juce::StringArray::fromTokens(environment("LANGUAGE"), ":", ""))
            if (const auto tag = languageTag(entry); tag.isNotEmpty())
                languages.addIfNotAlreadyThere(tag);

    // The locale's own tag comes last: LANGUAGE "fr:de" with LANG "de_DE.UTF-8" gives fr, de,
    // de_DE.
    if (const auto tag = languageTag(locale); tag.isNotEmpty())
        languages.addIfNotAlreadyThere(tag);
    return languages;
}

juce::StringArray preferredLanguages()
{
    if (testSource())
        return testSource()();
    return preferredLanguagesFrom([](const char* name) { return juce::String::fromUTF8(std::getenv(name)); });
}

void setPreferredLanguagesForTesting(std::function<juce::StringArray()> source)
{
    testSource() = std::move(source);
}

bool firstPreferredLanguageIs(const char* code)
{
    const auto languages = preferredLanguages();
    return !languages.isEmpty() && languages[0].startsWith(code);
}

juce::String typefaceForPreferredLanguage()
{
    if (firstPreferredLanguageIs("zh"))
        return "PingFang SC";
    if (firstPreferredLanguageIs("ja"))
        return "Arial Unicode MS";
    return {};
}
} // namespace korvo
