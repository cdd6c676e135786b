#include "plugin/PluginProcessor.h"

#include "plugin/CountedParameters.h"
#include "plugin/ParameterTable.h"

#include <array>

namespace
{
using P = KorvoAudioProcessor;

// The processor's typed pointers in the table's member order, which is their declaration order.
constexpr std::array<juce::AudioParameterBool * P::*, 22> kSwitchMembers {
    &P::dbEnable,         &P::dbStop1_8,      &P::dbStop1_4,     &P::dbStop1_2,     &P::dbDistortionEnable,
    &P::dbDistortionMode, &P::dbFilterEnable, &P::dbHPDelayLink, &P::dbLPDelayLink, &P::dbDelayEnable,
    &P::dbDelayRev,       &P::dbDelayHalf,    &P::dbDelayDouble, &P::dbDelayLink,   &P::dbDelayL1,
    &P::dbDelayL2,        &P::dbDelayL3,      &P::dbDelayL4,     &P::dbDelayR1,     &P::dbDelayR2,
    &P::dbDelayR3,        &P::dbDelayR4,
};
constexpr std::array<juce::AudioParameterFloat * P::*, 3> kLevelMembers { &P::dbDistortion, &P::dbFilter, &P::dbDelay };
static_assert(kSwitchMembers.size() + kLevelMembers.size() == korvo::kParameters.size());
} // namespace

void KorvoAudioProcessor::createParameters()
{
    for (const auto& row : korvo::kParameters)
    {
        const juce::ParameterID id { juce::String(row.id.data(), row.id.size()), 0 };
        const juce::String name(row.name.data(), row.name.size());
        const auto slot = static_cast<size_t>(row.memberSlot);

        if (korvo::isSwitch(row))
        {
            auto parameter = std::make_unique<korvo::CountedSwitch>(parameterEdits, id, name, row.defaultValue >= 0.5f);
            this->*kSwitchMembers[slot] = parameter.get();
            addParameter(parameter.release());
            continue;
        }

        // Constructed with the plain (min, max, default) form, whose 0.01 step fixes the value text at two
        // decimals; the range is then refined so that every value snaps to a multiple of 0.001.
        auto parameter = std::make_unique<korvo::CountedLevel>(parameterEdits, id, name, 0.0f, 1.0f, row.defaultValue);
        parameter->range = juce::NormalisableRange<float>(0.0f, 1.0f, 0.001f, 1.0f, false);
        this->*kLevelMembers[slot - kSwitchMembers.size()] = parameter.get();
        addParameter(parameter.release());
    }
}
