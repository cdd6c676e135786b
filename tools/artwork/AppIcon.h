#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace korvo::art
{
// The sizes desktops look for in the hicolor icon theme, in pixels.
inline constexpr std::array<int, 8> kAppIconSizes { 16, 22, 24, 32, 48, 64, 128, 256 };

// The Standalone app's icon, size x size pixels: the logo's reel on a square of the window's dark steel,
// drawn as vectors at each size rather than scaled from one picture.
juce::Image drawAppIcon(int size);
} // namespace korvo::art
