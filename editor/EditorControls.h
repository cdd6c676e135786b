#pragma once

#include "editor/PluginEditor.h"

#include <memory>
#include <vector>

namespace korvo::editor
{
// Where each control of the window lives, how it starts and how it is drawn. A parameter that is missing
// from the processor's list simply leaves its control uncreated (null): layout, refresh and the click
// rules skip absent controls.
struct ToggleControl
{
    const char* parameterId;
    std::unique_ptr<juce::ToggleButton> KorvoAudioProcessorEditor::*member;
    bool initialState; // a placeholder until the first timer tick shows the parameter
    juce::Rectangle<int> bounds;
    std::unique_ptr<juce::LookAndFeel> (*makeLookAndFeel)();
};

struct SliderControl
{
    const char* parameterId;
    std::unique_ptr<juce::Slider> KorvoAudioProcessorEditor::*member;
    double doubleClickValue;
    int x;
};

const std::vector<ToggleControl>& toggleControls();
const std::vector<SliderControl>& sliderControls();

const ToggleControl* findToggle(const juce::String& parameterId);
const SliderControl* findSlider(const juce::String& parameterId);
} // namespace korvo::editor
