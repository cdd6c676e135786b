#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// The top band of the window (960 x 83): dark brushed steel with the master enable button's seat at
// the left, a cooling grille between the roller and the logo, and screws. The roller itself is not
// part of it: the roller frames are drawn on top of this band's steel.
juce::Image drawBand(int resolution);
} // namespace korvo::art
