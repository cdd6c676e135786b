/*
 * Lists, for each row of the parameter table and in the same host order, which editor member holds
 * the row's control and which look-and-feel draws it if it is a toggle. The editor reads this
 * table by index: `createControl` fills the member, `controlAt` finds it again, and
 * `refreshControls` walks it each tick. The table is `constexpr` and checked at compile time
 * against each row's kind, so a switch paired with a slider, or the reverse, stops the build.
 */
#include "editor/EditorControls.h"

#include "lookandfeel/LookAndFeels.h"

namespace korvo::editor
{
namespace
{
using E = KorvoAudioProcessorEditor;

// One factory per look-and-feel class; as a plain function pointer it can sit in the `constexpr`
// table.
template <typename LookAndFeelClass>
std::unique_ptr<juce::LookAndFeel> make()
{
    return std::make_unique<LookAndFeelClass>();
}

// Sets only the toggle pointer and leaves the slider pointer null, which is what
// `kindsFollowTheTable` and `controlAt` rely on.
constexpr ControlMember toggle(std::unique_ptr<juce::ToggleButton> E::*member,
                               std::unique_ptr<juce::LookAndFeel> (*makeLookAndFeel)())
{
    return { member, nullptr, makeLookAndFeel };
}

// A slider has no look-and-feel factory of its own; the editor gives every slider one shared
// look-and-feel.
constexpr ControlMember slider(std::unique_ptr<juce::Slider> E::*member)
{
    return { nullptr, member, nullptr };
}

// A row passes only when it has a toggle exactly if it is a switch and a slider exactly if it is
// not. For example, a switch row built with `slider()` fails both tests.
constexpr bool kindsFollowTheTable(const std::array<ControlMember, kParameters.size()>& members)
{
    for (size_t i = 0; i < members.size(); ++i)
        if ((members[i].toggle != nullptr) != isSwitch(kParameters[i]) ||
            (members[i].slider != nullptr) == isSwitch(kParameters[i]))
            return false;
    return true;
}
} // namespace

const std::array<ControlMember, kParameters.size()>& controlMembers()
{
    // Entry i belongs to `kParameters[i]`, so a parameter added to the table needs a row here at
    // the same position. Otherwise the static assertion, or the array size, rejects it.
    static constexpr std::array<ControlMember, kParameters.size()> members { {
        toggle(&E::enableButton, make<CustomLookAndFeel_EnableBtn>),
        toggle(&E::stop1_8Button, make<CustomLookAndFeel_Stop1_8_Btn>),
        toggle(&E::stop1_4Button, make<CustomLookAndFeel_Stop1_4_Btn>),
        toggle(&E::stop1_2Button, make<CustomLookAndFeel_Stop1_2_Btn>),
        toggle(&E::distortionEnableButton, make<CustomLookAndFeel_Btn1Btn>),
        slider(&E::distortionSlider),
        toggle(&E::distortionModeButton, make<CustomLookAndFeel_DistortionMode_Btn>),
        toggle(&E::filterEnableButton, make<CustomLookAndFeel_Btn1Btn>),
        slider(&E::filterSlider),
        toggle(&E::hpDelayLinkButton, make<CustomLookAndFeel_Btn2Btn>),
        toggle(&E::lpDelayLinkButton, make<CustomLookAndFeel_Btn2Btn>),
        toggle(&E::delayEnableButton, make<CustomLookAndFeel_Btn1Btn>),
        slider(&E::delaySlider),
        toggle(&E::delayHalfButton, make<CustomLookAndFeel_HalfBtn>),
        toggle(&E::delayDoubleButton, make<CustomLookAndFeel_DoubleBtn>),
        toggle(&E::delayLinkButton, make<CustomLookAndFeel_LinkBtn>),
        toggle(&E::delayRevButton, make<CustomLookAndFeel_RevBtn>),
        toggle(&E::delayL1Button, make<CustomLookAndFeel_L1Btn>),
        toggle(&E::delayL2Button, make<CustomLookAndFeel_L2Btn>),
        toggle(&E::delayL3Button, make<CustomLookAndFeel_L3Btn>),
        toggle(&E::delayL4Button, make<CustomLookAndFeel_L4Btn>),
        toggle(&E::delayR1Button, make<CustomLookAndFeel_R1Btn>),
        toggle(&E::delayR2Button, make<CustomLookAndFeel_R2Btn>),
        toggle(&E::delayR3Button, make<CustomLookAndFeel_R3Btn>),
        toggle(&E::delayR4Button, make<CustomLookAndFeel_R4Btn>),
    } };
    // A mismatch between this table and the parameter kinds fails compilation instead of leaving a
    // control missing at run time.
    static_assert(kindsFollowTheTable(members));
    return members;
}
} // namespace korvo::editor
