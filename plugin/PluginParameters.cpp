#include "plugin/PluginProcessor.h"

#include <array>

namespace
{
using SwitchMember = juce::AudioParameterBool* KorvoAudioProcessor::*;
using LevelMember = juce::AudioParameterFloat* KorvoAudioProcessor::*;

struct ParameterRow
{
    const char* id;
    const char* name;
    SwitchMember switchMember; // set for a switch
    LevelMember levelMember;   // set for a level
    float defaultValue;
};

constexpr ParameterRow switchRow(const char* id, const char* name, SwitchMember member, bool on)
{
    return { id, name, member, nullptr, on ? 1.0f : 0.0f };
}

constexpr ParameterRow levelRow(const char* id, const char* name, LevelMember member, float value)
{
    return { id, name, nullptr, member, value };
}

// The host's parameter list, in its fixed order: automation and saved projects refer to these indices.
// The display names are part of the contract too: the editor finds each control's parameter by name.
using P = KorvoAudioProcessor;
constexpr std::array<ParameterRow, 25> kParameterTable { {
    switchRow("dbEnable", "Enable", &P::dbEnable, true),
    switchRow("dbStop1_8", "1/8stop", &P::dbStop1_8, false),
    switchRow("dbStop1_4", "1/4stop", &P::dbStop1_4, false),
    switchRow("dbStop1_2", "1/2stop", &P::dbStop1_2, false),
    switchRow("dbDistortionEnable", "Distortion Enable", &P::dbDistortionEnable, true),
    levelRow("dbDistortion", "Distortion Level", &P::dbDistortion, 0.0f),
    switchRow("dbDistortionMode", "Distortion Mode", &P::dbDistortionMode, false),
    switchRow("dbFilterEnable", "Filter Enable", &P::dbFilterEnable, true),
    levelRow("dbFilter", "Filter Level", &P::dbFilter, 0.5f),
    switchRow("dbHPDelayLink", "HPF DelayLink", &P::dbHPDelayLink, false),
    switchRow("dbLPDelayLink", "LPF DelayLink", &P::dbLPDelayLink, false),
    switchRow("dbDelayEnable", "Delay Enable", &P::dbDelayEnable, true),
    levelRow("dbDelay", "Delay Level", &P::dbDelay, 0.0f),
    switchRow("dbDelayHalf", "Delay 1/2", &P::dbDelayHalf, false),
    switchRow("dbDelayDouble", "Delay x2", &P::dbDelayDouble, false),
    switchRow("dbDelayLink", "Delay Link", &P::dbDelayLink, false),
    switchRow("dbDelayRev", "Delay REV", &P::dbDelayRev, false),
    switchRow("dbDelayL1", "1/16 (L)", &P::dbDelayL1, false),
    switchRow("dbDelayL2", "1/8 (L)", &P::dbDelayL2, false),
    switchRow("dbDelayL3", "Dotted 1/8 (L)", &P::dbDelayL3, true),
    switchRow("dbDelayL4", "1/4 (L)", &P::dbDelayL4, false),
    switchRow("dbDelayR1", "1/16 (R)", &P::dbDelayR1, false),
    switchRow("dbDelayR2", "1/8 (R)", &P::dbDelayR2, false),
    switchRow("dbDelayR3", "Dotted 1/8 (R)", &P::dbDelayR3, false),
    switchRow("dbDelayR4", "1/4 (R)", &P::dbDelayR4, true),
} };
} // namespace

void KorvoAudioProcessor::createParameters()
{
    for (const auto& row : kParameterTable)
    {
        const juce::ParameterID id { row.id, 0 };

        if (row.switchMember != nullptr)
        {
            auto parameter = std::make_unique<juce::AudioParameterBool>(id, row.name, row.defaultValue >= 0.5f);
            this->*row.switchMember = parameter.get();
            addParameter(parameter.release());
            continue;
        }

        // Constructed with the plain (min, max, default) form, whose 0.01 step fixes the value text at two
        // decimals; the range is then refined so that every value snaps to a multiple of 0.001.
        auto parameter = std::make_unique<juce::AudioParameterFloat>(id, row.name, 0.0f, 1.0f, row.defaultValue);
        parameter->range = juce::NormalisableRange<float>(0.0f, 1.0f, 0.001f, 1.0f, false);
        this->*row.levelMember = parameter.get();
        addParameter(parameter.release());
    }
}
