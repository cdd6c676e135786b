#pragma once

#include "artwork/Artwork.h"

#include <juce_graphics/juce_graphics.h>

// Drawing the window's pictures at any scale. Positions and sizes are always in window pixels (those of
// the 1x pictures); where the context has more than one device pixel to a window pixel (a Retina or 4K
// screen, the host's content scale, the user's zoom) the 2x picture is drawn, shrunk to the window pixels
// it covers, so that no picture is ever enlarged. At 1x the 1x picture is drawn pixel for pixel, exactly
// as a plain drawImage does.
namespace korvo
{
// The resolution of pictures that suits a context: 1 or 2.
int pictureResolutionFor(const juce::Graphics& g);

// The picture's image at a resolution, from the framework's image cache.
juce::Image pictureImage(const artwork::Picture& picture, int resolution);

// The picture's size in window pixels.
juce::Rectangle<int> pictureBounds(const artwork::Picture& picture);

// Draws the part `source` (in window pixels) of the picture with its top-left corner at `at`, at the
// context's current opacity.
void drawPicture(juce::Graphics& g, const artwork::Picture& picture, juce::Rectangle<int> source, juce::Point<int> at);

// Draws the whole picture with its top-left corner at `at`.
void drawPicture(juce::Graphics& g, const artwork::Picture& picture, juce::Point<int> at);
} // namespace korvo
