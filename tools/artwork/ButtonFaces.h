#pragma once

#include "tools/artwork/DelayCells.h"
#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

// The button images, at either resolution (see Drawing.h). Two-state images stack two frames of equal
// size: the upper frame is the button off, the lower frame the button on.
namespace korvo::art
{
// A panel's on/off push button: 60 x 48 frames, ON unlit grey or lit orange, with see-through
// corners over its recess.
juce::Image drawPanelOnButton(const Typography& type, int resolution);

// A delay-link push button: 40 x 39 frames, ON unlit grey or lit pale blue.
juce::Image drawDelayLinkButton(const Typography& type, int resolution);

// The master enable button: 44 x 44 opaque frames with a lightning bolt, unlit grey or lit
// orange-red.
juce::Image drawEnableButton(int resolution);

// The reverse button: 50 x 45 opaque frames, grey REV on a dark face or green REV on a white face.
juce::Image drawReverseButton(const Typography& type, int resolution);

// A delay-panel button, cut from the background: the off frame is the window's background under the
// button, the on frame the bare tile with its symbol lit (the backgrounds are pictures at the same
// resolution).
juce::Image drawDelayButton(const juce::Image& background, const juce::Image& bareBackground, const Typography& type,
                            const DelayCell& cell, int resolution);

// An invisible button's face: every pixel fully transparent.
juce::Image drawClickArea(int width, int height, int resolution);
} // namespace korvo::art
