#include "editor/EditorControls.h"

#include "lookandfeel/LookAndFeels.h"

namespace korvo::editor
{
namespace
{
using E = KorvoAudioProcessorEditor;

template <typename LookAndFeelClass>
std::unique_ptr<juce::LookAndFeel> make()
{
    return std::make_unique<LookAndFeelClass>();
}
} // namespace

const std::vector<ToggleControl>& toggleControls()
{
    static const std::vector<ToggleControl> controls {
        { "dbEnable", &E::enableButton, true, { 22, 18, 44, 44 }, make<CustomLookAndFeel_EnableBtn> },
        { "dbStop1_8", &E::stop1_8Button, false, { 84, 0, 140, 83 }, make<CustomLookAndFeel_Stop1_8_Btn> },
        { "dbStop1_4", &E::stop1_4Button, false, { 224, 0, 142, 83 }, make<CustomLookAndFeel_Stop1_4_Btn> },
        { "dbStop1_2", &E::stop1_2Button, false, { 366, 0, 123, 83 }, make<CustomLookAndFeel_Stop1_2_Btn> },
        { "dbDistortionEnable",
          &E::distortionEnableButton,
          true,
          { 29, 112, 60, 48 },
          make<CustomLookAndFeel_Btn1Btn> },
        { "dbDistortionMode",
          &E::distortionModeButton,
          false,
          { 58, 425, 510, 69 },
          make<CustomLookAndFeel_DistortionMode_Btn> },
        { "dbFilterEnable", &E::filterEnableButton, true, { 340, 112, 60, 48 }, make<CustomLookAndFeel_Btn1Btn> },
        { "dbHPDelayLink", &E::hpDelayLinkButton, true, { 548, 156, 40, 39 }, make<CustomLookAndFeel_Btn2Btn> },
        { "dbLPDelayLink", &E::lpDelayLinkButton, true, { 548, 296, 40, 39 }, make<CustomLookAndFeel_Btn2Btn> },
        { "dbDelayEnable", &E::delayEnableButton, true, { 650, 112, 60, 48 }, make<CustomLookAndFeel_Btn1Btn> },
        { "dbDelayHalf", &E::delayHalfButton, true, { 636, 415, 48, 40 }, make<CustomLookAndFeel_HalfBtn> },
        { "dbDelayDouble", &E::delayDoubleButton, true, { 636, 457, 48, 40 }, make<CustomLookAndFeel_DoubleBtn> },
        { "dbDelayLink", &E::delayLinkButton, true, { 692, 435, 48, 40 }, make<CustomLookAndFeel_LinkBtn> },
        { "dbDelayRev", &E::delayRevButton, true, { 654, 336, 50, 45 }, make<CustomLookAndFeel_RevBtn> },
        { "dbDelayL1", &E::delayL1Button, true, { 742, 415, 48, 40 }, make<CustomLookAndFeel_L1Btn> },
        { "dbDelayL2", &E::delayL2Button, true, { 792, 415, 48, 40 }, make<CustomLookAndFeel_L2Btn> },
        { "dbDelayL3", &E::delayL3Button, true, { 842, 415, 48, 40 }, make<CustomLookAndFeel_L3Btn> },
        { "dbDelayL4", &E::delayL4Button, true, { 892, 415, 48, 40 }, make<CustomLookAndFeel_L4Btn> },
        { "dbDelayR1", &E::delayR1Button, true, { 742, 457, 48, 40 }, make<CustomLookAndFeel_R1Btn> },
        { "dbDelayR2", &E::delayR2Button, true, { 792, 457, 48, 40 }, make<CustomLookAndFeel_R2Btn> },
        { "dbDelayR3", &E::delayR3Button, true, { 842, 457, 48, 40 }, make<CustomLookAndFeel_R3Btn> },
        { "dbDelayR4", &E::delayR4Button, true, { 892, 457, 48, 40 }, make<CustomLookAndFeel_R4Btn> },
    };
    return controls;
}

const std::vector<SliderControl>& sliderControls()
{
    static const std::vector<SliderControl> controls {
        { "dbDistortion", &E::distortionSlider, 0.0, 111 },
        { "dbFilter", &E::filterSlider, 0.5, 421 },
        { "dbDelay", &E::delaySlider, 0.0, 774 },
    };
    return controls;
}

const ToggleControl* findToggle(const juce::String& parameterId)
{
    for (const auto& control : toggleControls())
        if (parameterId == control.parameterId)
            return &control;
    return nullptr;
}

const SliderControl* findSlider(const juce::String& parameterId)
{
    for (const auto& control : sliderControls())
        if (parameterId == control.parameterId)
            return &control;
    return nullptr;
}
} // namespace korvo::editor
