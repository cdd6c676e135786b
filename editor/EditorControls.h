#pragma once

#include "editor/PluginEditor.h"
#include "plugin/ParameterTable.h"

#include <array>
#include <memory>

namespace korvo::editor
{
// The editor's side of each parameter's control, in the host's order like the parameter table: the
// member that holds it and, for a toggle, the look-and-feel that draws it. Where it sits and how a toggle
// starts are the table's.
struct ControlMember
{
    std::unique_ptr<juce::ToggleButton> KorvoAudioProcessorEditor::*toggle; // set for a switch
    std::unique_ptr<juce::Slider> KorvoAudioProcessorEditor::*slider;       // set for a level
    std::unique_ptr<juce::LookAndFeel> (*makeLookAndFeel)();                // a toggle's own drawing
};

const std::array<ControlMember, kParameters.size()>& controlMembers();
} // namespace korvo::editor
