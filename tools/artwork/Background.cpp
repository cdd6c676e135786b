#include "tools/artwork/Background.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/DelayCells.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Panels.h"

namespace korvo::art
{
juce::Image drawBackground(const juce::Image& band, const juce::Image& rollerFrame, const Typography& type,
                           CellSymbols symbols, int resolution)
{
    auto background = blankImage(juce::Image::RGB, layout::window.getWidth(), layout::window.getHeight(), resolution);
    const auto context = drawingOn(background, resolution);
    auto& g = *context;
    drawPanels(g, type);
    // Images are drawn at the current opacity, which the panels' drawing leaves at whatever it used last.
    g.setOpacity(1.0f);
    placeImage(g, band, layout::band.getX(), layout::band.getY());
    placeImage(g, rollerFrame, layout::roller.getX(), layout::roller.getY());
    if (symbols == CellSymbols::unlit)
        for (const auto& cell : delayCells())
            drawCellSymbolUnlit(g, type, cell);
    return background;
}
} // namespace korvo::art
