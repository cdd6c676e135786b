#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// The product logo, 206 x 83 on a transparent ground: a steel reel emblem, the KORVO wordmark and
// the maker's name. Its right end stays clear for the update badge that can appear there.
juce::Image drawLogo(const Typography& type, int resolution);

// The logo's steel tape reel with its lit hub, the emblem the app's icon shows too.
void drawReelEmblem(juce::Graphics& g, juce::Point<float> centre, float radius);
} // namespace korvo::art
