#include "tools/artwork/Roller.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Palette.h"

#include <cmath>

namespace korvo::art
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr int ribCount = 20;
constexpr float ribPitch = 2.0f * pi / static_cast<float>(ribCount);

// The drum's axis runs along the frame; it shows between y = 8 and y = 66.
constexpr float drumCentreY = 37.0f;
constexpr float drumRadius = 29.0f;

// Brightness of the drum surface at angle theta from the viewer (negative: upper half), for ribs
// turned by phase. Ribs are raised bars lit from above; the gaps between them lie in shadow.
float ribbedSurface(float theta, float phase)
{
    const auto facingLight = juce::jmax(0.0f, std::cos(theta + 0.6f));
    auto position = std::fmod(theta + phase, ribPitch) / ribPitch;
    if (position < 0.0f)
        position += 1.0f;
    float relief = 1.0f;
    if (position < 0.12f)
        relief = 1.35f; // the rib's upper edge catches the light
    else if (position > 0.68f)
        relief = 0.25f; // the gap
    return juce::jlimit(0.0f, 1.0f, (0.12f + 0.75f * facingLight) * relief);
}

// The brightness of one row of pixels (top and height in window pixels), sampled finely; a blurred frame
// also averages over the distance the drum turns during one look.
float rowBrightness(float top, float height, float phase, bool blurred)
{
    constexpr int rowSamples = 8;
    const int turnSamples = blurred ? 12 : 1;
    float sum = 0.0f;
    for (int s = 0; s < rowSamples; ++s)
    {
        const auto y = top + (static_cast<float>(s) + 0.5f) / static_cast<float>(rowSamples) * height;
        const auto sine = juce::jlimit(-1.0f, 1.0f, (y - drumCentreY) / drumRadius);
        const auto theta = std::asin(sine);
        for (int t = 0; t < turnSamples; ++t)
            sum +=
                ribbedSurface(theta, phase + 0.9f * ribPitch * static_cast<float>(t) / static_cast<float>(turnSamples));
    }
    return sum / static_cast<float>(rowSamples * turnSamples);
}

void drawDrum(juce::Graphics& g, juce::Rectangle<int> window, float phase, bool blurred)
{
    const juce::Colour deep(0xff16181b);
    const juce::Colour bright(0xffe3e7ec);
    // One band of colour per row of the image's own pixels, however many there are to a window pixel.
    const int resolution = resolutionOf(g);
    const auto rowHeight = 1.0f / static_cast<float>(resolution);
    for (int row = window.getY() * resolution; row < window.getBottom() * resolution; ++row)
    {
        const auto top = static_cast<float>(row) / static_cast<float>(resolution);
        const auto shade = rowBrightness(top, rowHeight, phase, blurred);
        g.setColour(deep.interpolatedWith(bright, shade));
        if (resolution == 1)
            g.fillRect(window.getX(), row, window.getWidth(), 1);
        else
            g.fillRect(juce::Rectangle<float>(static_cast<float>(window.getX()), top,
                                              static_cast<float>(window.getWidth()), rowHeight));
    }
    // The housing's edges shade the drum where it disappears under them.
    const auto path = roundedBox(window.toFloat(), 2.0f);
    drawInnerShadow(g, path, juce::Colours::black.withAlpha(0.85f), 6, { 0, 1 });
}

void drawBearingBlock(juce::Graphics& g, juce::Rectangle<float> block, bool withScrew)
{
    const auto path = roundedBox(block, 2.0f);
    drawDropShadow(g, path, juce::Colours::black.withAlpha(0.7f), 4, { 0, 1 });
    fillBrushedMetal(g, path, juce::Colour(0xff5b6068), juce::Colour(0xff2b2e33), 7);
    drawRaisedEdge(g, block, 2.0f, 1.0f);
    if (withScrew)
        drawScrew(g, block.getCentre(), 3.5f, 1.1f);
}
} // namespace

juce::Image drawRollerFrame(const juce::Image& band, const Typography& type, RollerFrame frame, int resolution)
{
    const auto area = rect(layout::roller);
    auto image = blankImage(juce::Image::RGB, area.getWidth(), area.getHeight(), resolution);
    const auto context = drawingOn(image, resolution);
    auto& g = *context;
    placeImage(g, band, -area.getX(), -area.getY());

    // The pocket in the band that holds the drum.
    const juce::Rectangle<float> pocket(3.0f, 5.0f, 399.0f, 64.0f);
    g.setColour(palette::recessBlack);
    g.fillPath(roundedBox(pocket, 5.0f));
    drawSunkenEdge(g, pocket.expanded(1.0f), 6.0f, 1.0f);

    // The drum shows between the blocks that carry it: one at each end and one on each border
    // between the 1/8, 1/4 and 1/2 areas.
    const int firstBorder = layout::stopButtons[0].getWidth();
    const int secondBorder = firstBorder + layout::stopButtons[1].getWidth();
    const int drumLeft = 13;
    const int drumRight = 391;
    const int blockHalfWidth = 6;
    const int drumTop = static_cast<int>(drumCentreY - drumRadius);
    const int drumHeight = static_cast<int>(2.0f * drumRadius);
    const bool blurred = frame == RollerFrame::fastA || frame == RollerFrame::fastB;
    const bool phaseB = frame == RollerFrame::slowB || frame == RollerFrame::fastB;
    const auto phase = phaseB ? ribPitch / 2.0f : 0.0f;
    const int windowEdges[] = { drumLeft,
                                firstBorder - blockHalfWidth,
                                firstBorder + blockHalfWidth,
                                secondBorder - blockHalfWidth,
                                secondBorder + blockHalfWidth,
                                drumRight };
    for (size_t i = 0; i < std::size(windowEdges); i += 2)
        drawDrum(g, { windowEdges[i], drumTop, windowEdges[i + 1] - windowEdges[i], drumHeight }, phase, blurred);

    const auto blockTop = pocket.getY() + 1.0f;
    const auto blockHeight = pocket.getHeight() - 2.0f;
    drawBearingBlock(g, { pocket.getX() + 1.0f, blockTop, drumLeft - pocket.getX() - 1.0f, blockHeight }, false);
    drawBearingBlock(g, { static_cast<float>(drumRight), blockTop, pocket.getRight() - 1.0f - drumRight, blockHeight },
                     false);
    for (const int border : { firstBorder, secondBorder })
        drawBearingBlock(
            g, { static_cast<float>(border - blockHalfWidth), blockTop, 2.0f * blockHalfWidth, blockHeight }, true);

    // The areas' names on the lip under the pocket.
    const char* names[] = { "1/8", "1/4", "1/2" };
    int left = 0;
    for (size_t i = 0; i < std::size(names); ++i)
    {
        const auto width = layout::stopButtons[i].getWidth();
        const auto label = juce::Rectangle<int>(left, 70, width, 10).toFloat();
        drawEngraved(g, textOutline(type.bold(11.0f, 0.06f), names[i], label), palette::engravingLight,
                     juce::Colours::black.withAlpha(0.6f));
        left += width;
    }
    return image;
}
} // namespace korvo::art
