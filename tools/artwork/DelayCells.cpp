/*
 * Keeps the delay panel's eleven cells and draws their parts. delayCells is a table built once
 * from the layout's button rectangles, in an order other code indexes by. drawCellBlock paints the
 * recessed green well, the raised tiles and the L/R labels. Each cell's symbol is drawn apart from
 * its tile, engraved dark or glowing white, from the outline symbolOutline picks. Everything is in
 * window coordinates, so the lit symbols land in a button frame only when the caller has shifted
 * the origin.
 */
#include "tools/artwork/DelayCells.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Symbols.h"

namespace korvo::art
{
namespace
{
juce::Path symbolOutline(const Typography& type, const DelayCell& cell)
{
    // Symbols are fitted inside the cell less 10 units at the sides and 6 at the top and bottom.
    // The half and times-two symbols are inset further.
    const auto box = cell.bounds.toFloat().reduced(10.0f, 6.0f);
    switch (cell.symbol)
    {
    case CellSymbol::half:
        return halfSymbol(type, box.reduced(2.0f, 1.0f));
    case CellSymbol::timesTwo:
        return timesTwoSymbol(type, box.reduced(1.0f, 3.0f));
    case CellSymbol::link:
        return chainLinkSymbol(box);
    case CellSymbol::sixteenth:
        return noteSymbol(NoteValue::sixteenth, box);
    case CellSymbol::eighth:
        return noteSymbol(NoteValue::eighth, box);
    case CellSymbol::dottedEighth:
        return noteSymbol(NoteValue::dottedEighth, box);
    case CellSymbol::quarter:
        return noteSymbol(NoteValue::quarter, box);
    }
    // Reached only if the symbol holds no listed value. The empty path then draws nothing.
    return {};
}

juce::Rectangle<int> blockArea()
{
    auto area = delayCells().front().bounds;
    for (const auto& cell : delayCells())
        area = area.getUnion(cell.bounds);
    // The union of all eleven cells, grown by 4 units so the well's rim shows around the outer
    // tiles.
    return area.expanded(4);
}

void drawTile(juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto tile = bounds.toFloat();
    const auto path = roundedBox(tile, 3.0f);
    // Top-to-bottom gradient, lighter above, so each tile reads as raised together with its edge.
    g.setGradientFill(juce::ColourGradient(palette::cellTile.brighter(0.18f), tile.getTopLeft(),
                                           palette::cellTile.darker(0.25f), tile.getBottomLeft(), false));
    g.fillPath(path);
    drawRaisedEdge(g, tile, 3.0f, 0.9f);
}
} // namespace

const std::array<DelayCell, 11>& delayCells()
{
    // The table is built on the first call and shared afterwards. Its order (half, double, link,
    // left notes, right notes) is what the catalogue's cell indices assume.
    static const std::array<DelayCell, 11> cells { {
        { rect(layout::halfButton), CellSymbol::half },
        { rect(layout::doubleButton), CellSymbol::timesTwo },
        { rect(layout::linkButton), CellSymbol::link },
        { rect(layout::leftNoteButtons[0]), CellSymbol::sixteenth },
        { rect(layout::leftNoteButtons[1]), CellSymbol::eighth },
        { rect(layout::leftNoteButtons[2]), CellSymbol::dottedEighth },
        { rect(layout::leftNoteButtons[3]), CellSymbol::quarter },
        { rect(layout::rightNoteButtons[0]), CellSymbol::sixteenth },
        { rect(layout::rightNoteButtons[1]), CellSymbol::eighth },
        { rect(layout::rightNoteButtons[2]), CellSymbol::dottedEighth },
        { rect(layout::rightNoteButtons[3]), CellSymbol::quarter },
    } };
    return cells;
}

void drawCellBlock(juce::Graphics& g, const Typography& type)
{
    const auto well = blockArea().toFloat();
    const auto wellPath = roundedBox(well, 5.0f);
    g.setColour(palette::green.darker(1.1f));
    g.fillPath(wellPath);

    for (const auto& cell : delayCells())
        drawTile(g, cell.bounds);

    // Row labels above and below the link cell.
    const auto link = rect(layout::linkButton);
    const auto labelFont = type.bold(13.0f);
    const auto labelColour = palette::cellTile.brighter(1.2f);
    const auto rowsTop = layout::leftNoteButtons[0].getY();
    const auto rowsBottom = layout::rightNoteButtons[0].getBottom();
    // The L label fills the link cell's column from the top of the left row down to the link cell.
    // The R label fills it from the link cell's bottom down to the bottom of the right row.
    const auto above = juce::Rectangle<int>(link.getX(), rowsTop, link.getWidth(), link.getY() - rowsTop).toFloat();
    const auto below =
        juce::Rectangle<int>(link.getX(), link.getBottom(), link.getWidth(), rowsBottom - link.getBottom()).toFloat();
    drawEngraved(g, textOutline(labelFont, "L", above), labelColour, juce::Colours::black.withAlpha(0.5f));
    drawEngraved(g, textOutline(labelFont, "R", below), labelColour, juce::Colours::black.withAlpha(0.5f));

    // The rim of the well shades the tiles' upper edges and lights their lower ones, so the upper and
    // lower rows differ at their outer border.
    drawInnerShadow(g, wellPath, juce::Colours::black.withAlpha(0.9f), 7, { 0, 3 });
    drawSunkenEdge(g, well.expanded(1.0f), 6.0f, 1.0f);
}

void drawCellSymbolUnlit(juce::Graphics& g, const Typography& type, const DelayCell& cell)
{
    // Dark ink with a faint light lip one unit below, like the other engraved legends.
    drawEngraved(g, symbolOutline(type, cell), palette::cellSymbol, juce::Colours::white.withAlpha(0.22f));
}

void drawCellSymbolLit(juce::Graphics& g, const Typography& type, const DelayCell& cell)
{
    const auto symbol = symbolOutline(type, cell);
    // A lamp behind the tile: light spilling through the tile, a wide soft halo, a tighter bright
    // one, then the white symbol.
    const auto tile = cell.bounds.toFloat();
    // A radial wash, 28% glow at the tile's centre fading to clear at its corner, drawn before the
    // halos and the white fill so each lies over the last.
    g.setGradientFill(juce::ColourGradient(palette::cellGlow.withAlpha(0.28f), tile.getCentre(),
                                           palette::cellGlow.withAlpha(0.0f), tile.getTopLeft(), true));
    g.fillRoundedRectangle(tile.reduced(1.0f), 3.0f);
    drawGlow(g, symbol, palette::cellGlow, 10);
    drawGlow(g, symbol, juce::Colours::white, 4);
    g.setColour(juce::Colours::white);
    g.fillPath(symbol);
}
} // namespace korvo::art
