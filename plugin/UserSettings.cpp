#include "plugin/UserSettings.h"

#include "plugin/SafeXml.h"

namespace korvo
{
namespace
{
// The names JUCE's properties files use.
const juce::String kFileTag = "PROPERTIES";
const juce::String kValueTag = "VALUE";
const juce::String kNameAttribute = "name";
const juce::String kValueAttribute = "val";

// A settings file is a few lines; anything far larger is not one.
constexpr juce::int64 kLargestSettingsFile = 1 << 20;

juce::File settingsFile()
{
    return userSettingsOptions().getDefaultFile();
}

// The file's document: a new empty one when there is no file, null when it does not read as settings.
std::unique_ptr<juce::XmlElement> readDocument(const juce::File& file)
{
    if (!file.existsAsFile())
        return std::make_unique<juce::XmlElement>(kFileTag);
    if (file.getSize() > kLargestSettingsFile)
        return nullptr;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return nullptr;
    auto document = parseOutsideXml(static_cast<const char*>(bytes.getData()), static_cast<int>(bytes.getSize()));
    if (document == nullptr || !document->hasTagName(kFileTag))
        return nullptr;
    return document;
}
} // namespace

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

std::optional<juce::StringPairArray> readUserSettings()
{
    const auto document = readDocument(settingsFile());
    if (document == nullptr)
        return std::nullopt;
    // As JUCE's properties file reads its values: a value that is itself XML is kept as that XML's text.
    juce::StringPairArray values;
    for (auto* value : document->getChildWithTagNameIterator(kValueTag))
    {
        const auto name = value->getStringAttribute(kNameAttribute);
        if (name.isNotEmpty())
            values.set(name, value->getFirstChildElement() != nullptr
                                 ? value->getFirstChildElement()->toString(
                                       juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                 : value->getStringAttribute(kValueAttribute));
    }
    return values;
}

juce::String userSetting(const char* key)
{
    const auto settings = readUserSettings();
    return settings ? settings->getValue(key, {}).trim() : juce::String();
}

bool writeUserSetting(const char* key, const juce::String& value)
{
    const auto file = settingsFile();
    const auto document = readDocument(file);
    if (document == nullptr)
        return false;
    // Names are the same whatever their case, as JUCE's properties files read them.
    juce::XmlElement* entry = nullptr;
    for (auto* existing : document->getChildWithTagNameIterator(kValueTag))
        if (existing->getStringAttribute(kNameAttribute).equalsIgnoreCase(key))
            entry = existing;
    if (entry == nullptr)
    {
        entry = document->createNewChildElement(kValueTag);
        entry->setAttribute(kNameAttribute, key);
    }
    entry->deleteAllChildElements();
    entry->setAttribute(kValueAttribute, value);
    return file.getParentDirectory().createDirectory() && document->writeTo(file);
}

bool isUpdateCheckOffInUserSettings()
{
    return userSetting("updateCheck").equalsIgnoreCase("off");
}
} // namespace korvo
