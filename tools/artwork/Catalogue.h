#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvo::art
{
// One image of the catalogue, temp1 to temp28 in order.
struct ArtworkImage
{
    juce::String name;
    juce::String role;
    juce::Image image;
};

// Every image at one resolution: 1 for the window's own pixels, 2 for double-density screens.
std::vector<ArtworkImage> drawCatalogue(const Typography& type, int resolution);
} // namespace korvo::art
