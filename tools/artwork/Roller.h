#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// The roller's four animation frames: a ribbed steel drum seen through the housing, at two phases
// half a rib apart, each sharp (turning slowly) or motion-blurred (turning fast).
enum class RollerFrame
{
    slowA,
    fastA,
    slowB,
    fastB
};

// One 405 x 83 frame, drawn on the band's steel under the roller so that its housing continues the
// band seamlessly (the band is a picture at the same resolution). Everything but the drum is the same in
// all four frames.
juce::Image drawRollerFrame(const juce::Image& band, const Typography& type, RollerFrame frame, int resolution);
} // namespace korvo::art
