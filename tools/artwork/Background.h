#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// Whether the delay cells of the background carry their dark symbols. The window's background does;
// the lit frames of the delay buttons start from the bare tiles.
enum class CellSymbols
{
    unlit,
    none
};

// The 960 x 512 window background: the band with the given roller frame in place, and the panels.
// The band and the roller frame are pictures at the same resolution.
juce::Image drawBackground(const juce::Image& band, const juce::Image& rollerFrame, const Typography& type,
                           CellSymbols symbols, int resolution);
} // namespace korvo::art
