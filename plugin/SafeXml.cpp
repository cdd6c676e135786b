#include "plugin/SafeXml.h"

#include <algorithm>

namespace korvo
{
namespace
{
// A processing instruction ("<?...?>") anywhere but in the declaration at the start: the framework's XML
// parser loops forever on one inside an element followed by text. Nothing Korvo writes has one.
bool hasStrayProcessingInstruction(const juce::String& text)
{
    auto rest = text.trimStart();
    if (rest.startsWith("<?"))
        rest = rest.fromFirstOccurrenceOf("?>", false, false);
    return rest.contains("<?");
}
} // namespace

// Strict UTF-8 (RFC 3629) up to the first zero byte, where the text ends: every continuation byte is
// 10xxxxxx, no overlong forms, no surrogates, nothing above U+10FFFF. The framework's own check accepts
// bytes such as F3 F3 F3 F3, which its XML parser then reads past the end of the text.
bool isStrictUtf8(const char* text, int length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length && bytes[i] != 0)
    {
        const unsigned char lead = bytes[i];
        int extra = 0;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the first continuation byte
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
            high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf; // nothing above U+10FFFF
        }
        else
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            if (i + k >= length)
                return false;
            const unsigned char next = bytes[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseOutsideXml(const char* text, int length)
{
    if (text == nullptr || length <= 0 || !isStrictUtf8(text, length))
        return nullptr;
    const auto document = juce::String::fromUTF8(text, length);
    if (hasStrayProcessingInstruction(document))
        return nullptr;
    return juce::parseXML(document + "        ");
}

std::unique_ptr<juce::XmlElement> parseOutsideBinaryXml(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != magic)
        return nullptr;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(data) + 4));
    if (length <= 0)
        return nullptr;
    return parseOutsideXml(static_cast<const char*>(data) + 8, std::min(sizeInBytes - 8, length));
}
} // namespace korvo
