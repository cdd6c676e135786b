#include "plugin/PluginProcessor.h"

#include "plugin/ParameterIds.h"

#include <array>

namespace
{
using SwitchMember = juce::AudioParameterBool* KorvoAudioProcessor::*;
using LevelMember = juce::AudioParameterFloat* KorvoAudioProcessor::*;
using P = KorvoAudioProcessor;

// Where each parameter's typed pointer lives, in the order of the parameter table.
struct MemberRow
{
    std::string_view id;
    SwitchMember switchMember; // set for a switch
    LevelMember levelMember;   // set for a level
};

constexpr std::array<MemberRow, 25> kMembers { {
    { "dbEnable", &P::dbEnable, nullptr },
    { "dbStop1_8", &P::dbStop1_8, nullptr },
    { "dbStop1_4", &P::dbStop1_4, nullptr },
    { "dbStop1_2", &P::dbStop1_2, nullptr },
    { "dbDistortionEnable", &P::dbDistortionEnable, nullptr },
    { "dbDistortion", nullptr, &P::dbDistortion },
    { "dbDistortionMode", &P::dbDistortionMode, nullptr },
    { "dbFilterEnable", &P::dbFilterEnable, nullptr },
    { "dbFilter", nullptr, &P::dbFilter },
    { "dbHPDelayLink", &P::dbHPDelayLink, nullptr },
    { "dbLPDelayLink", &P::dbLPDelayLink, nullptr },
    { "dbDelayEnable", &P::dbDelayEnable, nullptr },
    { "dbDelay", nullptr, &P::dbDelay },
    { "dbDelayHalf", &P::dbDelayHalf, nullptr },
    { "dbDelayDouble", &P::dbDelayDouble, nullptr },
    { "dbDelayLink", &P::dbDelayLink, nullptr },
    { "dbDelayRev", &P::dbDelayRev, nullptr },
    { "dbDelayL1", &P::dbDelayL1, nullptr },
    { "dbDelayL2", &P::dbDelayL2, nullptr },
    { "dbDelayL3", &P::dbDelayL3, nullptr },
    { "dbDelayL4", &P::dbDelayL4, nullptr },
    { "dbDelayR1", &P::dbDelayR1, nullptr },
    { "dbDelayR2", &P::dbDelayR2, nullptr },
    { "dbDelayR3", &P::dbDelayR3, nullptr },
    { "dbDelayR4", &P::dbDelayR4, nullptr },
} };

constexpr bool membersFollowTheParameterTable()
{
    for (size_t i = 0; i < kMembers.size(); ++i)
        if (kMembers[i].id != korvo::kParameters[i].id ||
            (kMembers[i].switchMember != nullptr) != korvo::kParameters[i].isSwitch)
            return false;
    return true;
}
static_assert(membersFollowTheParameterTable());
} // namespace

void KorvoAudioProcessor::createParameters()
{
    for (size_t i = 0; i < korvo::kParameters.size(); ++i)
    {
        const auto& info = korvo::kParameters[i];
        const juce::ParameterID id { juce::String(info.id.data(), info.id.size()), 0 };
        const juce::String name(info.name.data(), info.name.size());

        if (info.isSwitch)
        {
            auto parameter = std::make_unique<juce::AudioParameterBool>(id, name, info.defaultValue >= 0.5f);
            this->*kMembers[i].switchMember = parameter.get();
            addParameter(parameter.release());
            continue;
        }

        // Constructed with the plain (min, max, default) form, whose 0.01 step fixes the value text at two
        // decimals; the range is then refined so that every value snaps to a multiple of 0.001.
        auto parameter = std::make_unique<juce::AudioParameterFloat>(id, name, 0.0f, 1.0f, info.defaultValue);
        parameter->range = juce::NormalisableRange<float>(0.0f, 1.0f, 0.001f, 1.0f, false);
        this->*kMembers[i].levelMember = parameter.get();
        addParameter(parameter.release());
    }
}
