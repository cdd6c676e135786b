#pragma once

#include <juce_core/juce_core.h>

namespace korvo
{
// The texts of the about box and the update notice, in English or Japanese.
struct DialogTexts
{
    juce::String aboutTitle;
    juce::String aboutMessage;
    juce::String aboutButton;
    juce::String updateTitle;
    juce::String updateMessage;
    juce::String updateYes;
    juce::String updateNo;
};

DialogTexts dialogTexts(bool japanese);
} // namespace korvo
