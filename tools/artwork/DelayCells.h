#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace korvo::art
{
enum class CellSymbol
{
    half,
    timesTwo,
    link,
    sixteenth,
    eighth,
    dottedEighth,
    quarter
};

// One button cell of the delay panel's block: where it sits in the window and what it shows.
struct DelayCell
{
    juce::Rectangle<int> bounds;
    CellSymbol symbol;
};

// The eleven cells: half, double, link, then the left and the right row of note lengths.
const std::array<DelayCell, 11>& delayCells();

// The recessed block that holds the cells, with the raised green tiles and the L and R row labels,
// drawn in window coordinates. The symbols are drawn separately, dark (off) or lit (on).
void drawCellBlock(juce::Graphics& g, const Typography& type);

void drawCellSymbolUnlit(juce::Graphics& g, const Typography& type, const DelayCell& cell);
void drawCellSymbolLit(juce::Graphics& g, const Typography& type, const DelayCell& cell);
} // namespace korvo::art
