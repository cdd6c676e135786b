/*
 * Renders the window's top band into an opaque image at the given resolution. Brushed steel covers
 * the whole plate first, then the enable button's seat, the grille slots, two screws and last the
 * edge lines, so each step paints over the ones before it. Every position comes straight from the
 * window layout or a fixed number, with no offset for the band's own place in the window.
 */
#include "tools/artwork/Band.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Palette.h"

namespace korvo::art
{
namespace
{
void drawEnableSeat(juce::Graphics& g)
{
    // A grey frame standing on the band around a dark square the size of the button.
    const auto seat = rect(layout::enableButton).toFloat();
    // The frame reaches 8 units past the button on every side. Its shadow is drawn before the
    // metal, so the metal covers all of the shadow except the blurred fringe that sits 2 units
    // lower.
    const auto frame = roundedBox(seat.expanded(8.0f), 5.0f);
    drawDropShadow(g, frame, juce::Colours::black.withAlpha(0.6f), 4, { 0, 2 });
    fillBrushedMetal(g, frame, palette::seatFrame.brighter(0.15f), palette::seatFrame.darker(0.5f), 11);
    drawRaisedEdge(g, seat.expanded(8.0f), 5.0f, 1.0f);

    // The dark hole is 1 unit wider than the button, so no steel shows at the button's edge.
    const auto hole = roundedBox(seat.expanded(1.0f), 2.0f);
    g.setColour(palette::recessBlack);
    g.fillPath(hole);
    drawSunkenEdge(g, seat.expanded(2.0f), 2.5f, 1.0f);
}

void drawGrille(juce::Graphics& g)
{
    // Vertical cooling slots between the roller and the logo.
    for (int x = 506; x <= 710; x += 12)
    {
        const juce::Rectangle<float> slot(static_cast<float>(x), 17.0f, 5.0f, 49.0f);
        const auto path = roundedBox(slot, 2.5f);
        g.setColour(palette::recessBlack);
        g.fillPath(path);
        drawInnerShadow(g, path, juce::Colours::black, 3, { 0, 2 });
        drawSunkenEdge(g, slot.expanded(0.5f), 3.0f, 0.9f);
    }
}

void drawBandEdges(juce::Graphics& g)
{
    // These are drawn last so nothing covers them: a faint highlight on row 0, then rows 80 to 82
    // step from a faint highlight to 70% black.
    const auto width = static_cast<float>(layout::band.getWidth());
    g.setColour(juce::Colours::white.withAlpha(0.14f));
    g.fillRect(0.0f, 0.0f, width, 1.0f);
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.fillRect(0.0f, 80.0f, width, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillRect(0.0f, 81.0f, width, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.fillRect(0.0f, 82.0f, width, 1.0f);
}
} // namespace

juce::Image drawBand(int resolution)
{
    auto band = blankImage(juce::Image::RGB, layout::band.getWidth(), layout::band.getHeight(), resolution);
    const auto context = drawingOn(band, resolution);
    auto& g = *context;
    juce::Path plate;
    plate.addRectangle(rect(layout::band).toFloat());
    fillBrushedMetal(g, plate, palette::steelLight, palette::steelDark, 1);

    drawEnableSeat(g);
    drawGrille(g);
    for (const float y : { 14.0f, 68.0f })
        drawScrew(g, { 948.0f, y }, 4.5f, 0.6f);
    drawBandEdges(g);
    return band;
}
} // namespace korvo::art
