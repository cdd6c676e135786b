#include "plugin/PluginProcessor.h"

#include "plugin/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kStateTag = "MYPLUGINSETTINGS";

// The saved state's attribute order. It differs from the host's parameter order ("dbDelayRev" follows
// "dbDelay" here), and saved projects hold it as it is.
constexpr std::array<std::string_view, 25> kStateOrder { {
    "dbEnable",      "dbStop1_8",        "dbStop1_4",      "dbStop1_2",  "dbDistortionEnable",
    "dbDistortion",  "dbDistortionMode", "dbFilterEnable", "dbFilter",   "dbHPDelayLink",
    "dbLPDelayLink", "dbDelayEnable",    "dbDelay",        "dbDelayRev", "dbDelayHalf",
    "dbDelayDouble", "dbDelayLink",      "dbDelayL1",      "dbDelayL2",  "dbDelayL3",
    "dbDelayL4",     "dbDelayR1",        "dbDelayR2",      "dbDelayR3",  "dbDelayR4",
} };

constexpr bool stateOrderNamesEveryParameterOnce()
{
    for (auto id : kStateOrder)
    {
        int seen = 0;
        for (auto other : kStateOrder)
            seen += other == id ? 1 : 0;
        if (seen != 1 || korvo::parameterIndex(id) < 0)
            return false;
    }
    return true;
}
static_assert(stateOrderNamesEveryParameterOnce());

juce::Identifier attributeName(std::string_view id)
{
    return juce::Identifier(juce::String(id.data(), id.size()));
}

// The framework's binary XML envelope: magic, text length, UTF-8 text. A length beyond the data uses the
// bytes present. Text that is not valid UTF-8 is refused before it reaches the XML parser, which reads
// past the end of a malformed multi-byte sequence (a corrupt project must never crash the host).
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
    if (!juce::CharPointer_UTF8::isValidString(text, textLength))
        return nullptr;
    return juce::parseXML(juce::String::fromUTF8(text, textLength));
}
} // namespace

void KorvoAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    juce::XmlElement state(kStateTag);
    const auto& parameters = getParameters();
    for (auto id : kStateOrder)
    {
        auto* parameter = parameters[korvo::parameterIndex(id)];
        if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
            state.setAttribute(attributeName(id), static_cast<double>(level->get()));
        else if (auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter))
            state.setAttribute(attributeName(id), toggle->get() ? "1" : "0");
    }
    destination.reset();
    copyXmlToBinary(state, destination);
}

// Tolerant restore: anything that is not a Korvo state leaves every parameter as it was, a missing
// attribute leaves its parameter alone, and only values that really change notify the host.
void KorvoAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto state = parseState(data, sizeInBytes);
    if (state == nullptr || !state->getTagName().equalsIgnoreCase(kStateTag))
        return;

    const auto& parameters = getParameters();
    for (auto id : kStateOrder)
    {
        auto* parameter = parameters[korvo::parameterIndex(id)];
        const auto name = attributeName(id);

        if (auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter))
        {
            // Any number but 0 reads as on, NaN included.
            const double value = state->getDoubleAttribute(name, toggle->get() ? 1.0 : 0.0);
            *toggle = value != 0.0;
        }
        else if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
        {
            double value = state->getDoubleAttribute(name, static_cast<double>(level->get()));
            // "nan" is no number: it reads as 0 like any other text, instead of silencing the engine for
            // good. An infinite value clamps like any out-of-range number.
            if (std::isnan(value))
                value = 0.0;
            *level = static_cast<float>(value);
        }
    }
}
