#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// Pixel art in window pixels: at 2x each window pixel is a square of four image pixels.

// The fader cap, 78 x 55: an opaque graphite body in rows 6 to 47 that straddles the groove with a
// centre channel (columns 31 to 46), a white indicator line across its middle, and a soft black
// shadow fringe above and below whose alpha rises towards the body.
juce::Image drawFaderCap(int resolution);

// The shades that sink the cap's channel into the groove where the groove goes on above the cap
// (rows 6 to 17, darkest at the top) and below it (rows 36 to 47, darkest at the bottom). Both are
// transparent outside the channel.
juce::Image drawUpperShade(int resolution);
juce::Image drawLowerShade(int resolution);
} // namespace korvo::art
