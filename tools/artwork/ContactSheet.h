#pragma once

#include "tools/artwork/Catalogue.h"
#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace korvo::art
{
// A review sheet: the window put together from the images as the editor places them (with a mix of
// buttons on and off and the faders at different heights), then every image at its own size on a
// checkerboard that shows its transparency, labelled with its name, size, format and role. The sheet has
// the catalogue's resolution.
juce::Image drawContactSheet(const std::vector<ArtworkImage>& catalogue, const Typography& type, int resolution);
} // namespace korvo::art
