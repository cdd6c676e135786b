#include "plugin/PluginProcessor.h"

#include "plugin/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::String kSettingsTag(korvo::kStateTag.data(), korvo::kStateTag.size());

juce::Identifier attributeName(std::string_view id)
{
    return juce::Identifier(juce::String(id.data(), id.size()));
}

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

// A processing instruction ("<?...?>") anywhere but in the declaration at the start: the framework's XML
// parser loops forever on one inside an element followed by text. Korvo's state never has one.
bool hasStrayProcessingInstruction(const juce::String& text)
{
    auto rest = text.trimStart();
    if (rest.startsWith("<?"))
        rest = rest.fromFirstOccurrenceOf("?>", false, false);
    return rest.contains("<?");
}

// The framework's binary XML envelope: magic, text length, UTF-8 text. A length beyond the data uses the
// bytes present. A corrupt project must never crash the host, and the framework's XML parser reads past
// the end of its text in two cases: a malformed multi-byte sequence, and markup cut off right after "<"
// (it looks a few characters ahead); it never returns on a stray processing instruction. So text that is
// not valid UTF-8 or has such an instruction is refused, and the text gets a few spaces of lookahead room
// after it, which the parser skips as the whitespace after the document.
std::unique_ptr<juce::XmlElement> parseState(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != magic)
        return nullptr;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(static_cast<const char*>(data) + 4));
    if (length <= 0)
        return nullptr;

    const char* text = static_cast<const char*>(data) + 8;
    const int textLength = std::min(sizeInBytes - 8, length);
    if (!isStrictUtf8(text, textLength))
        return nullptr;
    const auto document = juce::String::fromUTF8(text, textLength);
    if (hasStrayProcessingInstruction(document))
        return nullptr;
    return juce::parseXML(document + "        ");
}
} // namespace

void KorvoAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    juce::XmlElement state(kSettingsTag);
    const auto& parameters = getParameters();
    // The attributes follow the saved state's own order, which saved projects hold as it is.
    for (int index : korvo::kStateOrder)
    {
        const auto id = korvo::kParameters[static_cast<size_t>(index)].id;
        auto* parameter = parameters[index];
        if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
            state.setAttribute(attributeName(id), static_cast<double>(level->get()));
        else if (auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter))
            state.setAttribute(attributeName(id), toggle->get() ? "1" : "0");
    }
    destination.reset();
    copyXmlToBinary(state, destination);
}

// Tolerant restore: anything that is not a Korvo state leaves every parameter as it was, a missing
// attribute leaves its parameter alone, and only values that really change notify the host. Switches
// going on are written before those going off, so that a block played during the restore never finds a
// side without a note length (or the stop released between two stop lengths).
void KorvoAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto state = parseState(data, sizeInBytes);
    if (state == nullptr || !state->getTagName().equalsIgnoreCase(kSettingsTag))
        return;

    const auto& parameters = getParameters();
    for (const bool switchingOn : { true, false })
        for (int index : korvo::kStateOrder)
        {
            auto* parameter = parameters[index];
            const auto name = attributeName(korvo::kParameters[static_cast<size_t>(index)].id);

            if (auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter))
            {
                // Any number but 0 reads as on, NaN included.
                const bool on = state->getDoubleAttribute(name, toggle->get() ? 1.0 : 0.0) != 0.0;
                if (on == switchingOn)
                    *toggle = on;
            }
            else if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter); level != nullptr && switchingOn)
            {
                double value = state->getDoubleAttribute(name, static_cast<double>(level->get()));
                // "nan" is no number: it reads as 0 like any other text, instead of silencing the engine
                // for good. An infinite value clamps like any out-of-range number.
                if (std::isnan(value))
                    value = 0.0;
                *level = static_cast<float>(value);
            }
        }
}
