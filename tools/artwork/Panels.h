#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// Everything below the top band, in window coordinates: the chassis, the red distortion, blue filter
// and green delay panels with their recesses, grooves, scales, captions and arrows, and the scope
// housing. The delay cells' symbols are not part of it (see DelayCells.h).
void drawPanels(juce::Graphics& g, const Typography& type);
} // namespace korvo::art
