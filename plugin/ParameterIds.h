#pragma once

#include <array>
#include <string_view>

namespace korvo
{
// The host's parameter list in its fixed order: index, ID, display name, kind and default. Automation and
// saved projects refer to these indices and IDs, and the editor finds each control's parameter by its
// display name, so every column is part of the contract.
struct ParameterInfo
{
    std::string_view id;
    std::string_view name;
    bool isSwitch;
    float defaultValue;
};

inline constexpr std::array<ParameterInfo, 25> kParameters { {
    { "dbEnable", "Enable", true, 1.0f },
    { "dbStop1_8", "1/8stop", true, 0.0f },
    { "dbStop1_4", "1/4stop", true, 0.0f },
    { "dbStop1_2", "1/2stop", true, 0.0f },
    { "dbDistortionEnable", "Distortion Enable", true, 1.0f },
    { "dbDistortion", "Distortion Level", false, 0.0f },
    { "dbDistortionMode", "Distortion Mode", true, 0.0f },
    { "dbFilterEnable", "Filter Enable", true, 1.0f },
    { "dbFilter", "Filter Level", false, 0.5f },
    { "dbHPDelayLink", "HPF DelayLink", true, 0.0f },
    { "dbLPDelayLink", "LPF DelayLink", true, 0.0f },
    { "dbDelayEnable", "Delay Enable", true, 1.0f },
    { "dbDelay", "Delay Level", false, 0.0f },
    { "dbDelayHalf", "Delay 1/2", true, 0.0f },
    { "dbDelayDouble", "Delay x2", true, 0.0f },
    { "dbDelayLink", "Delay Link", true, 0.0f },
    { "dbDelayRev", "Delay REV", true, 0.0f },
    { "dbDelayL1", "1/16 (L)", true, 0.0f },
    { "dbDelayL2", "1/8 (L)", true, 0.0f },
    { "dbDelayL3", "Dotted 1/8 (L)", true, 1.0f },
    { "dbDelayL4", "1/4 (L)", true, 0.0f },
    { "dbDelayR1", "1/16 (R)", true, 0.0f },
    { "dbDelayR2", "1/8 (R)", true, 0.0f },
    { "dbDelayR3", "Dotted 1/8 (R)", true, 0.0f },
    { "dbDelayR4", "1/4 (R)", true, 1.0f },
} };

// The host index of a parameter ID, or -1.
constexpr int parameterIndex(std::string_view id)
{
    for (size_t i = 0; i < kParameters.size(); ++i)
        if (kParameters[i].id == id)
            return static_cast<int>(i);
    return -1;
}
} // namespace korvo
