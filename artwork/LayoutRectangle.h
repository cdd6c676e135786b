#pragma once

#include "artwork/WindowLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace korvo::layout
{
// A place of the window's geometry as the rectangle JUCE draws and lays out with.
inline juce::Rectangle<int> rect(Box box)
{
    return { box.x, box.y, box.width, box.height };
}
} // namespace korvo::layout
