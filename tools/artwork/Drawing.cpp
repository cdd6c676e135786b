/*
 * Shared drawing helpers. Every image is allocated at the window size times the resolution. It is
 * drawn through a Graphics scaled by the resolution, so all artwork code works in window units.
 * resolutionOf reads that scale back from the context. This lets placeImage copy pictures pixel
 * for pixel, and lets fillBrushedMetal make streaks at device size, with no extra argument. The
 * rest are effects built from paths, gradients and JUCE's DropShadow.
 */
#include "tools/artwork/Drawing.h"

#include <cmath>

namespace korvo::art
{
juce::Image blankImage(juce::Image::PixelFormat format, int width, int height, int resolution)
{
    // Cleared on creation: transparent for ARGB and black for RGB. Example: 960 x 512 at
    // resolution 2 is 1920 x 1024.
    return juce::Image(format, width * resolution, height * resolution, true);
}

std::unique_ptr<juce::Graphics> drawingOn(juce::Image& image, int resolution)
{
    // The Graphics draws into the image it is given, so the image must outlive the returned
    // context.
    auto g = std::make_unique<juce::Graphics>(image);
    // The 1x pictures are drawn with no transform at all, exactly as they always were.
    if (resolution != 1)
        g->addTransform(juce::AffineTransform::scale(static_cast<float>(resolution)));
    return g;
}

int resolutionOf(const juce::Graphics& g)
{
    // With drawingOn's scale of 2, the context reports 2.0 and this gives 2. Moving the origin
    // does not change it.
    return juce::roundToInt(g.getInternalContext().getPhysicalPixelScaleFactor());
}

void placeImage(juce::Graphics& g, const juce::Image& image, int x, int y)
{
    const int resolution = resolutionOf(g);
    if (resolution == 1)
    {
        g.drawImageAt(image, x, y);
        return;
    }
    // Scaling down by the resolution undoes the context's scaling up: a plain copy of pixels.
    const auto shrink = 1.0f / static_cast<float>(resolution);
    // Example at resolution 2: a 120 x 96 image placed at (10, 5) is shrunk to 60 x 48 units,
    // which the context maps to device pixels 20–139 across and 10–105 down.
    g.drawImageTransformed(
        image, juce::AffineTransform::scale(shrink).translated(static_cast<float>(x), static_cast<float>(y)));
}

void setWindowPixel(juce::Image& image, int resolution, int x, int y, juce::Colour colour)
{
    // Fills the resolution x resolution block behind one window pixel. At resolution 2, (3, 4)
    // sets image pixels 6–7 across and 8–9 down.
    for (int dy = 0; dy < resolution; ++dy)
        for (int dx = 0; dx < resolution; ++dx)
            image.setPixelAt(x * resolution + dx, y * resolution + dy, colour);
}

void fillBrushedMetal(juce::Graphics& g, const juce::Path& shape, juce::Colour top, juce::Colour bottom, int seed)
{
    // The streaks are as fine as the image's pixels at any resolution.
    const int resolution = resolutionOf(g);
    // The shape's bounds in device pixels, rounded outwards. The texture is made at this size, so
    // its streaks are one image pixel high at any resolution.
    const auto area = shape.getBounds()
                          .transformedBy(juce::AffineTransform::scale(static_cast<float>(resolution)))
                          .getSmallestIntegerContainer();
    juce::Image metal(juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    {
        // A fixed seed gives the same streaks on every run.
        juce::Random streaks(seed);
        const juce::Image::BitmapData pixels(metal, juce::Image::BitmapData::writeOnly);
        // The jmax guards against dividing by zero when the area is one pixel high or wide.
        const auto height = static_cast<float>(juce::jmax(1, area.getHeight() - 1));
        const auto width = static_cast<float>(juce::jmax(1, area.getWidth() - 1));
        float streak = 0.0f;
        for (int y = 0; y < area.getHeight(); ++y)
        {
            // Neighbouring streaks are related, as a brush leaves them.
            streak = 0.6f * streak + 0.4f * (streaks.nextFloat() - 0.5f);
            const auto base = top.interpolatedWith(bottom, static_cast<float>(y) / height);
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto across = static_cast<float>(x) / width;
                // A Gaussian sheen peaking 35% of the way across, with width 0.3 and a most of
                // 0.035 lift.
                const auto sheen = 0.035f * std::exp(-std::pow((across - 0.35f) / 0.3f, 2.0f));
                // The streak stays within ±0.5, so lift runs from about -0.025 to 0.06. Positive
                // lift blends towards white and negative towards black.
                const auto lift = 0.05f * streak + sheen;
                const auto colour = lift >= 0.0f ? base.interpolatedWith(juce::Colours::white, lift)
                                                 : base.interpolatedWith(juce::Colours::black, -lift);
                pixels.setPixelColour(x, y, colour);
            }
        }
    }
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(shape);
    g.setOpacity(1.0f);
    if (resolution == 1)
        g.drawImageAt(metal, area.getX(), area.getY());
    else
        g.drawImageTransformed(
            metal, juce::AffineTransform::translation(static_cast<float>(area.getX()), static_cast<float>(area.getY()))
                       .scaled(1.0f / static_cast<float>(resolution)));
}

void drawRaisedEdge(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float strength)
{
    // Insetting by half a unit keeps the 1-unit stroke inside the area. The light top fades to a
    // dark bottom, with strength scaling both alphas.
    const auto box = area.reduced(0.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.45f * strength), box.getTopLeft(),
                                           juce::Colours::black.withAlpha(0.55f * strength), box.getBottomLeft(),
                                           false));
    g.drawRoundedRectangle(box, cornerRadius, 1.0f);
}

void drawSunkenEdge(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float strength)
{
    const auto box = area.reduced(0.5f);
    // The reverse of drawRaisedEdge: dark at the top and light at the bottom, so the edge reads as
    // cut in.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.6f * strength), box.getTopLeft(),
                                           juce::Colours::white.withAlpha(0.3f * strength), box.getBottomLeft(),
                                           false));
    g.drawRoundedRectangle(box, cornerRadius, 1.0f);
}

void drawInnerShadow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                     juce::Point<int> offset)
{
    juce::Path surround;
    // The rectangle is grown by 2 × radius + 4 so the blur of its outer edge never reaches the
    // shape.
    surround.addRectangle(shape.getBounds().expanded(static_cast<float>(2 * radius + 4)));
    surround.addPath(shape);
    // With even-odd filling, the shape becomes a hole in the rectangle. The surround's shadow,
    // clipped to the shape, then falls only just inside the edges facing the offset. An offset of
    // (0, 2) shades the top edge.
    surround.setUsingNonZeroWinding(false);

    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(shape);
    juce::DropShadow(colour, radius, offset).drawForPath(g, surround);
}

void drawDropShadow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                    juce::Point<int> offset)
{
    juce::DropShadow(colour, radius, offset).drawForPath(g, shape);
}

void drawGlow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius)
{
    // A glow is a shadow of the shape with no offset, spreading evenly on all sides.
    juce::DropShadow(colour, radius, {}).drawForPath(g, shape);
}

void drawEngraved(juce::Graphics& g, const juce::Path& shape, juce::Colour ink, juce::Colour lip)
{
    g.setColour(lip);
    // The lip is filled one unit lower and the ink over it, so only a 1-unit line of lip shows
    // under the lower edges.
    g.fillPath(shape, juce::AffineTransform::translation(0.0f, 1.0f));
    g.setColour(ink);
    g.fillPath(shape);
}

void drawScrew(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto head = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillEllipse(head.translated(0.0f, 1.0f).expanded(0.5f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd5d8dc), head.getX(), head.getY(), juce::Colour(0xff4a4e54),
                                           head.getRight(), head.getBottom(), false));
    g.fillEllipse(head);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.drawEllipse(head.reduced(0.25f), 0.75f);

    // The slot runs 0.8 × radius each way from the centre along slotAngle, in radians. The light
    // line goes 0.6 lower first, then the dark slot over it.
    const auto along = juce::Point<float>(std::cos(slotAngle), std::sin(slotAngle)) * (radius * 0.8f);
    const juce::Line<float> slot(centre - along, centre + along);
    const auto lipOffset = juce::Point<float>(0.0f, 0.6f);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.drawLine({ slot.getStart() + lipOffset, slot.getEnd() + lipOffset }, 1.4f);
    g.setColour(juce::Colour(0xff25282c));
    g.drawLine(slot, 1.4f);
}

juce::Path roundedBox(juce::Rectangle<float> area, float cornerRadius)
{
    juce::Path path;
    path.addRoundedRectangle(area, cornerRadius);
    return path;
}
} // namespace korvo::art
