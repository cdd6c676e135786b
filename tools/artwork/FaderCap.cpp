#include "tools/artwork/FaderCap.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/Drawing.h"

#include <cmath>

namespace korvo::art
{
namespace
{
using layout::capBodyBottom;
using layout::capBodyTop;
using layout::capChannelLeft;
using layout::capChannelRight;
using layout::capHeight;
using layout::capWidth;

// Shadow strength of the fringe rows, nearest the body first: the cap is lit from above, so its
// shadow reaches further below it than above it.
constexpr float shadowAbove[] = { 0.58f, 0.44f, 0.31f, 0.2f, 0.12f, 0.06f };
constexpr float shadowBelow[] = { 0.66f, 0.52f, 0.39f, 0.28f, 0.18f, 0.1f, 0.05f };

// Softer towards the cap's sides, so the shadow has no hard corners.
float sideFade(int column)
{
    const int fromEdge = juce::jmin(column, capWidth - 1 - column);
    constexpr float fades[] = { 0.45f, 0.7f, 0.88f };
    return fromEdge < 3 ? fades[fromEdge] : 1.0f;
}

void drawShadowFringe(juce::Image& cap, int resolution)
{
    for (int column = 0; column < capWidth; ++column)
    {
        for (int i = 0; i < capBodyTop; ++i)
            setWindowPixel(cap, resolution, column, capBodyTop - 1 - i,
                           juce::Colours::black.withAlpha(shadowAbove[i] * sideFade(column)));
        for (int i = 0; i < capHeight - 1 - capBodyBottom; ++i)
            setWindowPixel(cap, resolution, column, capBodyBottom + 1 + i,
                           juce::Colours::black.withAlpha(shadowBelow[i] * sideFade(column)));
    }
}

void drawWing(juce::Graphics& g, int left, int right)
{
    // A gently domed top face with fine horizontal grip ridges.
    const auto top = capBodyTop + 3;
    const auto bottom = capBodyBottom - 3;
    for (int y = top; y <= bottom; ++y)
    {
        const auto t = static_cast<float>(y - top) / static_cast<float>(bottom - top);
        const auto dome = 1.0f - std::pow(2.0f * t - 1.0f, 2.0f);
        auto colour = juce::Colour(0xff23262a).interpolatedWith(juce::Colour(0xff4a4f56), 0.25f + 0.55f * dome);
        const int phase = (y - top) % 4;
        if (phase == 0)
            colour = colour.brighter(0.35f);
        else if (phase == 1)
            colour = colour.darker(0.45f);
        g.setColour(colour);
        g.fillRect(left, y, right - left + 1, 1);
    }
}
// Black with the given opacity per row, in the channel columns only.
juce::Image channelShade(int firstRow, int lastRow, bool darkestAtTop, int resolution)
{
    auto shade = blankImage(juce::Image::ARGB, capWidth, capHeight, resolution);
    const auto rows = static_cast<float>(lastRow - firstRow + 1);
    for (int y = firstRow; y <= lastRow; ++y)
    {
        const auto fromDarkEnd = static_cast<float>(darkestAtTop ? y - firstRow : lastRow - y);
        const auto depth = 0.85f * std::pow(1.0f - fromDarkEnd / rows, 1.6f);
        for (int x = capChannelLeft; x <= capChannelRight; ++x)
            setWindowPixel(shade, resolution, x, y, juce::Colours::black.withAlpha(juce::jmax(depth, 0.03f)));
    }
    return shade;
}
} // namespace

juce::Image drawFaderCap(int resolution)
{
    auto cap = blankImage(juce::Image::ARGB, capWidth, capHeight, resolution);
    drawShadowFringe(cap, resolution);

    const auto context = drawingOn(cap, resolution);
    auto& g = *context;
    const int bodyHeight = capBodyBottom - capBodyTop + 1;
    // The body is filled solid first, so that everything drawn on it keeps it opaque.
    g.setColour(juce::Colour(0xff2b2e33));
    g.fillRect(0, capBodyTop, capWidth, bodyHeight);

    drawWing(g, 2, capChannelLeft - 3);
    drawWing(g, capChannelRight + 3, capWidth - 3);

    // The channel over the groove: a brushed bridge between two dark gaps.
    for (int x = capChannelLeft; x <= capChannelRight; ++x)
    {
        const auto across =
            static_cast<float>(x - capChannelLeft) / static_cast<float>(capChannelRight - capChannelLeft);
        const auto light = 0.35f + 0.4f * (1.0f - std::pow(2.0f * across - 1.0f, 2.0f));
        g.setGradientFill(
            juce::ColourGradient(juce::Colour(0xff1d1f23).interpolatedWith(juce::Colour(0xff8a9099), light), 0.0f,
                                 static_cast<float>(capBodyTop), juce::Colour(0xff1d1f23), 0.0f,
                                 static_cast<float>(capBodyBottom + 1), false));
        g.fillRect(x, capBodyTop, 1, bodyHeight);
    }
    g.setColour(juce::Colour(0xff0d0e10));
    g.fillRect(capChannelLeft - 2, capBodyTop, 2, bodyHeight);
    g.fillRect(capChannelRight + 1, capBodyTop, 2, bodyHeight);

    // Bevel around the body: lit top edge, dark bottom edge and sides.
    g.setColour(juce::Colour(0xff7b8089));
    g.fillRect(0, capBodyTop, capWidth, 1);
    g.setColour(juce::Colour(0xff4d5259));
    g.fillRect(0, capBodyTop + 1, capWidth, 1);
    g.setColour(juce::Colour(0xff17181b));
    g.fillRect(0, capBodyBottom - 1, capWidth, 1);
    g.setColour(juce::Colour(0xff0b0c0d));
    g.fillRect(0, capBodyBottom, capWidth, 1);
    g.setColour(juce::Colour(0xff41454b));
    g.fillRect(0, capBodyTop + 1, 1, bodyHeight - 2);
    g.setColour(juce::Colour(0xff131416));
    g.fillRect(capWidth - 1, capBodyTop + 1, 1, bodyHeight - 2);

    // The indicator line across the middle, with its shadow under it.
    const int lineTop = capBodyTop + bodyHeight / 2 - 1;
    g.setColour(juce::Colour(0xfff4f3ee));
    g.fillRect(1, lineTop, capWidth - 2, 2);
    g.setColour(juce::Colour(0xff101113));
    g.fillRect(1, lineTop + 2, capWidth - 2, 1);
    return cap;
}

juce::Image drawUpperShade(int resolution)
{
    return channelShade(capBodyTop, capBodyTop + 11, true, resolution);
}

juce::Image drawLowerShade(int resolution)
{
    return channelShade(capBodyBottom - 11, capBodyBottom, false, resolution);
}
} // namespace korvo::art
