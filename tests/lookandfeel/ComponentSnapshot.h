#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvo::test
{
// Paints a component, as the window would, into an image of its size that starts as the given
// picture (transparent if none), and returns the result.
juce::Image paintComponent(juce::Component& component, const juce::Image& startingPicture = {});
} // namespace korvo::test
