/*
 * Builds the vector symbols drawn on buttons and panels, each as one juce::Path in the coordinates
 * of the box it is given, with no state shared between calls. Line drawings are turned into filled
 * outlines by outlineOf, so a caller fills every symbol the same way and never strokes one.
 * noteSymbol and chainLinkSymbol are laid out around the origin in units of a 28-unit design
 * height, then scaled and moved to the box's centre. The lettered symbols get their digits from
 * textOutline, which centres each digit's ink in the box it is given.
 */
#include "tools/artwork/Symbols.h"

#include <cmath>

namespace korvo::art
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Strokes the line with curved joints and rounded ends and returns the stroke's outline, which can
// then be filled.
juce::Path outlineOf(const juce::Path& line, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(outline, line);
    return outline;
}

// One flag hanging from the top of a stem at (x, y).
void addFlag(juce::Path& path, float x, float y)
{
    // Starts 0.2 units left of the stem's right edge so the flag overlaps the stem, runs down its
    // outer curve to 14 units below the stem's top and returns along an inner curve to 4.6 units
    // below it.
    path.startNewSubPath(x - 0.2f, y);
    path.cubicTo(x + 0.8f, y + 5.0f, x + 8.5f, y + 6.5f, x + 7.0f, y + 14.0f);
    path.cubicTo(x + 6.6f, y + 9.0f, x + 2.8f, y + 6.5f, x - 0.2f, y + 4.6f);
    path.closeSubPath();
}
} // namespace

juce::Path noteSymbol(NoteValue value, juce::Rectangle<float> box)
{
    // Drawn at a height of 28 units and scaled to the box.
    const auto scale = box.getHeight() / 28.0f;
    const float headX = -4.3f;
    const float headY = 9.5f;
    const float stemRight = headX + 5.6f;
    const float stemTop = -13.5f;

    juce::Path note;
    note.addEllipse(headX - 5.2f, headY - 3.7f, 10.4f, 7.4f);
    // Only the head exists at this point, so only the head is tilted, by -0.4 radians about its
    // own centre; the stem added next stays upright.
    note.applyTransform(juce::AffineTransform::rotation(-0.4f, headX, headY));
    // The stem runs from -13.5 down to 8.5 (9.5 + 13.5 - 1 = 22 units long), ending one unit above
    // the head's centre, inside the ellipse.
    note.addRectangle(stemRight - 1.8f, stemTop, 1.8f, headY - stemTop - 1.0f);

    // A quarter note gets no flag; a sixteenth gets a second flag 6 units below the first.
    if (value == NoteValue::eighth || value == NoteValue::dottedEighth || value == NoteValue::sixteenth)
        addFlag(note, stemRight, stemTop);
    if (value == NoteValue::sixteenth)
        addFlag(note, stemRight, stemTop + 6.0f);
    if (value == NoteValue::dottedEighth)
        note.addEllipse(headX + 8.2f, headY - 0.8f, 3.6f, 3.6f);

    // Scaling happens about the origin before the move, so a box 56 high gives a scale of 2 and
    // puts the head's centre 8.6 left and 19 below the box's centre.
    note.applyTransform(juce::AffineTransform::scale(scale).translated(box.getCentreX(), box.getCentreY()));
    return note;
}

juce::Path halfSymbol(const Typography& type, juce::Rectangle<float> box)
{
    // A small 1 in the upper left quarter, a small 2 in the lower right and a slash between them.
    const auto font = type.bold(box.getHeight() * 0.8f);
    // Each digit's box is the top-left quarter of the box; the 2's box is that quarter moved to
    // the bottom-right.
    const auto digitBox = box.withSize(box.getWidth() / 2.0f, box.getHeight() / 2.0f);
    juce::Path half = textOutline(font, "1", digitBox);
    half.addPath(textOutline(font, "2", digitBox.translated(box.getWidth() / 2.0f, box.getHeight() / 2.0f)));

    juce::Path slash;
    // The slash runs from the upper right (y is negative) to the lower left through the centre; in
    // a 20 by 20 box it spans 7.6 wide, 17.2 high and is 1.6 thick.
    const auto reach = juce::Point<float>(box.getWidth() * 0.19f, -box.getHeight() * 0.43f);
    slash.startNewSubPath(box.getCentre() + reach);
    slash.lineTo(box.getCentre() - reach);
    half.addPath(outlineOf(slash, box.getHeight() * 0.08f));
    return half;
}

juce::Path timesTwoSymbol(const Typography& type, juce::Rectangle<float> box)
{
    const auto height = box.getHeight();
    // The left 42% holds the cross, and the rest holds the digit.
    auto crossBox = box.withWidth(box.getWidth() * 0.42f);
    auto digitBox = box.withTrimmedLeft(box.getWidth() * 0.42f);

    // The cross sits a little low, beside the digit's lower half, as in hand lettering.
    const auto crossCentre = crossBox.getCentre().translated(1.0f, height * 0.12f);
    // Each arm reaches 20% of the height from the centre, so the cross fills a square 40% of the
    // height on each side.
    const auto arm = height * 0.2f;
    juce::Path cross;
    cross.startNewSubPath(crossCentre.translated(-arm, -arm));
    cross.lineTo(crossCentre.translated(arm, arm));
    cross.startNewSubPath(crossCentre.translated(arm, -arm));
    cross.lineTo(crossCentre.translated(-arm, arm));

    auto symbol = outlineOf(cross, height * 0.11f);
    // The digit is moved one pixel left, closer to the cross.
    symbol.addPath(textOutline(type.bold(height * 1.15f), "2", digitBox.translated(-1.0f, 0.0f)));
    return symbol;
}

juce::Path chainLinkSymbol(juce::Rectangle<float> box)
{
    // Two stadium-shaped links on a diagonal, overlapping by a third of their length.
    const auto unit = box.getHeight() / 28.0f;
    // With a box 28 high one unit is one pixel: each link is 17 by 8.5, with fully round ends
    // because the corner radius is half the width.
    const auto linkLength = 17.0f * unit;
    const auto linkWidth = 8.5f * unit;
    const auto step = 5.2f * unit;

    juce::Path links;
    for (const float side : { -1.0f, 1.0f })
    {
        juce::Path link;
        link.addRoundedRectangle(-linkLength / 2.0f, -linkWidth / 2.0f, linkLength, linkWidth, linkWidth / 2.0f);
        // Rotating by -π/4 tilts each link's long axis up to the right; side -1 then moves it 5.2
        // units left and down, side 1 right and up, along that same diagonal.
        link.applyTransform(juce::AffineTransform::rotation(-pi / 4.0f)
                                .translated(box.getCentreX() + side * step, box.getCentreY() - side * step));
        links.addPath(outlineOf(link, 2.6f * unit));
    }
    return links;
}

juce::Path boltSymbol(juce::Rectangle<float> box)
{
    // Each corner is a fraction of the box's width and height, joined in this order and closed
    // into one polygon.
    const std::pair<float, float> corners[] = { { 0.47f, 0.0f }, { 0.80f, 0.0f },  { 0.60f, 0.38f }, { 0.82f, 0.38f },
                                                { 0.30f, 1.0f }, { 0.44f, 0.56f }, { 0.20f, 0.56f } };
    juce::Path bolt;
    const auto corner = [&box](const std::pair<float, float>& uv)
    { return juce::Point<float>(box.getX() + uv.first * box.getWidth(), box.getY() + uv.second * box.getHeight()); };
    bolt.startNewSubPath(corner(corners[0]));
    for (size_t i = 1; i < std::size(corners); ++i)
        bolt.lineTo(corner(corners[i]));
    bolt.closeSubPath();
    return bolt;
}

juce::Path rightArrow(juce::Rectangle<float> box)
{
    juce::Path arrow;
    arrow.addTriangle(box.getTopLeft(), box.getBottomLeft(), { box.getRight(), box.getCentreY() });
    return arrow;
}

juce::Path distortionIcon(juce::Rectangle<float> box)
{
    // Two periods of a sine driven into its rails.
    juce::Path wave;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = static_cast<float>(i) / static_cast<float>(steps);
        // sin(4πt) gives two periods across the box; a gain of 1.7 clamped to ±1 flattens every
        // part where |sin| exceeds about 0.59.
        const auto driven = juce::jlimit(-1.0f, 1.0f, 1.7f * std::sin(2.0f * pi * 2.0f * t));
        const juce::Point<float> point(box.getX() + t * box.getWidth(),
                                       box.getCentreY() - driven * box.getHeight() * 0.45f);
        if (i == 0)
            wave.startNewSubPath(point);
        else
            wave.lineTo(point);
    }
    // The 2-pixel line width does not scale with the box.
    return outlineOf(wave, 2.0f);
}

juce::Path filterIcon(juce::Rectangle<float> box)
{
    // A resonant low-pass falling to the right and its mirror, the high-pass, rising from the left.
    juce::Path curves;
    const int steps = 80;
    // Both curves go into one path; each starts its own sub-path when i is 0.
    for (const bool highPass : { false, true })
    {
        for (int i = 0; i <= steps; ++i)
        {
            const auto t = static_cast<float>(i) / static_cast<float>(steps);
            // The high-pass uses f = 1 - t, so it is the low-pass mirrored left to right.
            const auto f = highPass ? 1.0f - t : t;
            // A bump 0.35 high centred at f = 0.58, then a fall past 0.58: at f = 0.58 the level
            // is 0.45, at f = 1 it is -1.15, clamped to -0.6.
            const auto resonance = 0.35f * std::exp(-std::pow((f - 0.58f) / 0.07f, 2.0f));
            const auto fall = f < 0.58f ? 0.0f : std::pow((f - 0.58f) / 0.42f, 1.4f) * 1.25f;
            const auto level = juce::jlimit(-0.6f, 0.5f, resonance - fall + 0.1f);
            const juce::Point<float> point(box.getX() + t * box.getWidth(),
                                           box.getCentreY() - level * box.getHeight() * 0.8f);
            if (i == 0)
                curves.startNewSubPath(point);
            else
                curves.lineTo(point);
        }
    }
    return outlineOf(curves, 2.0f);
}

juce::Path delayIcon(juce::Rectangle<float> box)
{
    // Five echoes, each quieter than the one before, on a baseline.
    juce::Path echoes;
    const float heights[] = { 1.0f, 0.72f, 0.52f, 0.37f, 0.26f };
    const auto spacing = box.getWidth() / 5.0f;
    for (int i = 0; i < 5; ++i)
    {
        const auto x = box.getX() + (static_cast<float>(i) + 0.5f) * spacing;
        const auto top = box.getBottom() - heights[i] * box.getHeight();
        // Every bar is 5 pixels wide and centred in its fifth of the width, whatever the box's
        // size.
        echoes.addRoundedRectangle(x - 2.5f, top, 5.0f, box.getBottom() - top, 1.5f);
    }
    juce::Path baseline;
    // The baseline lies 3 pixels below the box, outside it.
    baseline.startNewSubPath(box.getX(), box.getBottom() + 3.0f);
    baseline.lineTo(box.getRight(), box.getBottom() + 3.0f);
    echoes.addPath(outlineOf(baseline, 1.5f));
    return echoes;
}
} // namespace korvo::art
