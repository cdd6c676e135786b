#include "tools/artwork/AppIcon.h"

#include "tools/artwork/Drawing.h"
#include "tools/artwork/Logo.h"
#include "tools/artwork/Palette.h"

namespace korvo::art
{
namespace
{
// The icon is drawn on a 64-unit square and scaled to the size asked for.
constexpr float kUnits = 64.0f;
} // namespace

juce::Image drawAppIcon(int size)
{
    juce::Image icon(juce::Image::ARGB, size, size, true);
    juce::Graphics g(icon);
    g.addTransform(juce::AffineTransform::scale(static_cast<float>(size) / kUnits));

    const auto tile = juce::Rectangle<float>(kUnits, kUnits).reduced(3.0f);
    const auto plate = roundedBox(tile, 11.0f);
    g.setGradientFill(
        juce::ColourGradient(palette::steelLight, tile.getTopLeft(), palette::chassis, tile.getBottomLeft(), false));
    g.fillPath(plate);
    drawRaisedEdge(g, tile, 11.0f, 0.6f);

    drawReelEmblem(g, tile.getCentre(), 23.0f);
    return icon;
}
} // namespace korvo::art
