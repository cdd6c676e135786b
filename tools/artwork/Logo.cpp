/*
 * Draws the logo picture and the reel emblem it shares. drawLogo puts the emblem, a shadowed
 * wordmark and an engraved maker line side by side on a transparent image. drawReelEmblem paints
 * the reel in layers, each over the last: shadow, steel disc, five dark windows, lit hub and
 * outlines.
 */
#include "tools/artwork/Logo.h"

#include "tools/artwork/Drawing.h"
#include "tools/artwork/Palette.h"

namespace korvo::art
{
void drawReelEmblem(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // The square that bounds the reel. For radius 26 at (36, 40) it spans 10 to 62 across and 14
    // to 66 down.
    const auto disc = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    juce::Path rim;
    rim.addEllipse(disc);
    // Drawn before the disc, so the disc covers it and only the fringe offset 2 pixels down stays
    // visible.
    drawDropShadow(g, rim, juce::Colours::black.withAlpha(0.8f), 3, { 0, 2 });
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe9ecf0), disc.getTopLeft(), juce::Colour(0xff5d636b),
                                           disc.getBottomRight(), false));
    g.fillPath(rim);

    // Five round windows in the reel's flange, like a tape spool.
    juce::Path windows;
    const auto holeRadius = radius * 0.25f;
    for (int i = 0; i < 5; ++i)
    {
        // The five windows sit 72 degrees apart, centred at 0.58 of the radius. With radius 26,
        // each centre is 15.08 from the reel's centre and each hole has radius 6.5, so the holes
        // reach out to 21.58, inside the rim.
        const auto angle = static_cast<float>(i) * juce::MathConstants<float>::twoPi / 5.0f;
        const auto hole = centre.getPointOnCircumference(radius * 0.58f, angle);
        windows.addEllipse(hole.x - holeRadius, hole.y - holeRadius, 2.0f * holeRadius, 2.0f * holeRadius);
    }
    g.setColour(juce::Colour(0xff15171a));
    g.fillPath(windows);
    drawInnerShadow(g, windows, juce::Colours::black, 2, { 0, 1 });

    // The hub, lit in the colour of the panel buttons.
    const auto hub = disc.reduced(radius * 0.78f);
    // The hub keeps 0.22 of the disc's diameter, about 11.4 pixels for radius 26. The radial fill
    // is brightest at its centre.
    g.setGradientFill(juce::ColourGradient(palette::litOrange.brighter(0.5f), hub.getCentre(),
                                           palette::litOrange.darker(0.4f), hub.getTopLeft(), true));
    g.fillEllipse(hub);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawEllipse(hub, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.drawEllipse(disc.reduced(0.5f), 1.0f);
}

juce::Image drawLogo(const Typography& type, int resolution)
{
    auto logo = blankImage(juce::Image::ARGB, 206, 83, resolution);
    const auto context = drawingOn(logo, resolution);
    auto& g = *context;
    drawReelEmblem(g, { 36.0f, 40.0f }, 26.0f);

    // Both text boxes end at x 194, which leaves the image's rightmost 12 pixels clear. The emblem
    // ends at x 62, before the text starts at 70.
    const auto wordmark = textOutline(type.bold(38.0f, 0.04f), "KORVO", { 70.0f, 15.0f, 124.0f, 36.0f });
    drawDropShadow(g, wordmark, juce::Colours::black.withAlpha(0.9f), 3, { 0, 2 });
    const auto ink = wordmark.getBounds();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff7f8fa), 0.0f, ink.getY(), juce::Colour(0xff8d949d), 0.0f,
                                           ink.getBottom(), false));
    g.fillPath(wordmark);

    const auto maker = textOutline(type.condensed(10.0f, 0.32f), "TARVIK-AUDIO", { 70.0f, 55.0f, 124.0f, 12.0f });
    drawEngraved(g, maker, juce::Colour(0xffa3a9b2), juce::Colours::black.withAlpha(0.7f));
    return logo;
}
} // namespace korvo::art
