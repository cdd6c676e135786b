#include "plugin/PluginProcessor.h"

#include "plugin/ParameterTable.h"
#include "plugin/SafeXml.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::String kSettingsTag(korvo::kStateTag.data(), korvo::kStateTag.size());

juce::Identifier attributeName(std::string_view id)
{
    return juce::Identifier(juce::String(id.data(), id.size()));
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
    const auto state = korvo::parseOutsideBinaryXml(data, sizeInBytes);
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
