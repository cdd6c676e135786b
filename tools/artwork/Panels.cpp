/*
 * Paints the fixed artwork under the top band: the chassis, the red, blue and green panels, and
 * the scope housing. drawPanels is the only entry point and works in painter's order, with the
 * chassis first, because each later step paints over what came before. Within a panel, the plate
 * goes down before its seats, groove, scale and legends. Every position comes from the layout
 * boxes, so each seat and groove lines up with the control placed at those bounds.
 */
#include "tools/artwork/Panels.h"

#include "artwork/LayoutRectangle.h"
#include "tools/artwork/DelayCells.h"
#include "tools/artwork/Drawing.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Symbols.h"

namespace korvo::art
{
namespace
{
void drawChassis(juce::Graphics& g)
{
    // The window below the band. The band ends at y 83, so this covers 83 to 512.
    const auto below = rect(layout::window).withTrimmedTop(layout::band.getBottom()).toFloat();
    g.setGradientFill(juce::ColourGradient(palette::chassis.brighter(0.1f), below.getTopLeft(),
                                           palette::chassis.darker(0.3f), below.getBottomLeft(), false));
    g.fillRect(below);
    // The band's shadow on the chassis.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.7f), 0.0f, below.getY(),
                                           juce::Colours::transparentBlack, 0.0f, below.getY() + 6.0f, false));
    g.fillRect(below.withHeight(6.0f));
}

// The caption centred on a silk-screened rule across the panel's head.
void drawCaption(juce::Graphics& g, const Typography& type, juce::Rectangle<int> panel, const juce::String& caption)
{
    // An 18-pixel strip starting 2 pixels below the panel's top; for the red panel it runs from 90
    // to 108.
    const auto head = panel.toFloat().withHeight(18.0f).translated(0.0f, 2.0f);
    const auto text = textOutline(type.bold(12.5f, 0.16f), caption, head);
    // Widened by 8 pixels on each side so that the rules stop short of the letters.
    const auto gap = text.getBounds().expanded(8.0f, 0.0f);
    g.setColour(palette::legend.withAlpha(0.45f));
    // Rounded so that each 1-pixel rule covers a single pixel row instead of blending across two.
    const auto ruleY = std::round(head.getCentreY());
    // Both rules stop 22 pixels inside the panel's sides, clear of the corner screws.
    g.fillRect(juce::Rectangle<float>(head.getX() + 22.0f, ruleY, gap.getX() - head.getX() - 22.0f, 1.0f));
    g.fillRect(juce::Rectangle<float>(gap.getRight(), ruleY, head.getRight() - 22.0f - gap.getRight(), 1.0f));
    drawEngraved(g, text, palette::legend, juce::Colours::black.withAlpha(0.35f));
}

void drawPanelPlate(juce::Graphics& g, juce::Rectangle<int> panel, juce::Colour colour, int seed)
{
    const auto area = panel.toFloat();
    const auto plate = roundedBox(area, 7.0f);
    // The shadow goes down first and the plate over it, so only the shadow's fringe shows. Each
    // panel passes its own seed, so their streaks differ from each other but are the same on every
    // run.
    drawDropShadow(g, plate, juce::Colours::black.withAlpha(0.8f), 6, { 0, 3 });
    fillBrushedMetal(g, plate, colour.brighter(0.18f), colour.darker(0.35f), seed);
    drawRaisedEdge(g, area, 7.0f, 1.0f);

    const auto top = area.getY() + 11.0f;
    const auto bottom = area.getBottom() - 9.0f;
    // Screws sit 10 pixels in from the sides, 11 below the top and 9 above the bottom. Their
    // different slot angles keep them from looking identical.
    drawScrew(g, { area.getX() + 10.0f, top }, 4.0f, 0.4f);
    drawScrew(g, { area.getRight() - 10.0f, top }, 4.0f, 2.1f);
    // The green panel's cell block reaches into its lower corners, so it has no screws there.
    if (panel != rect(layout::greenPanel))
    {
        // The test is equality with the green panel's exact bounds, so any other rectangle gets
        // all four screws.
        drawScrew(g, { area.getX() + 10.0f, bottom }, 4.0f, 1.3f);
        drawScrew(g, { area.getRight() - 10.0f, bottom }, 4.0f, 2.7f);
    }
}

// The recessed square, in the panel's colour, that seats a panel's on/off button.
void drawButtonRecess(juce::Graphics& g, juce::Rectangle<int> button, juce::Colour panelColour)
{
    // The recess reaches 4 pixels past the face on every side, so a 60 x 48 face sits in a 68 x 56
    // recess.
    const auto area = button.toFloat().expanded(4.0f);
    const auto path = roundedBox(area, 6.0f);
    g.setColour(panelColour.darker(0.9f));
    g.fillPath(path);
    drawInnerShadow(g, path, juce::Colours::black.withAlpha(0.9f), 5, { 0, 2 });
    // Drawn one pixel further out with a radius one larger, so that the edge follows the recess's
    // corners.
    drawSunkenEdge(g, area.expanded(1.0f), 7.0f, 1.0f);
}

// A plain dark square that seats a small button face.
void drawDarkSeat(juce::Graphics& g, juce::Rectangle<int> button)
{
    // A 3-pixel margin around the face. As with the button recess, the edge sits one pixel out
    // with a radius one larger.
    const auto area = button.toFloat().expanded(3.0f);
    const auto path = roundedBox(area, 4.0f);
    g.setColour(palette::recessBlack);
    g.fillPath(path);
    drawInnerShadow(g, path, juce::Colours::black, 4, { 0, 2 });
    drawSunkenEdge(g, area.expanded(1.0f), 5.0f, 1.0f);
}

// The groove the fader cap runs in: as wide as the cap's centre channel, reaching just past the
// cap body's highest and lowest positions.
void drawGroove(juce::Graphics& g, juce::Rectangle<int> slider)
{
    // Starts at the channel's first column, so the cap's channel sits right over the groove; the
    // width is 46 - 31 + 1 = 16.
    const auto x = static_cast<float>(slider.getX() + layout::capChannelLeft);
    const auto width = static_cast<float>(layout::capChannelRight - layout::capChannelLeft + 1);
    // The cap's top travels from 10 to 220 below the slider's top, so its body spans 16 to 267.
    // The groove runs from 14 to 270, which is 2 pixels beyond the body above and 3 below. For a
    // slider at y 105, that is 119 to 375.
    const auto top = static_cast<float>(slider.getY() + layout::capTravelTop + layout::capBodyTop - 2);
    const auto bottom = static_cast<float>(slider.getY() + layout::capTravelBottom + layout::capBodyBottom + 3);
    const juce::Rectangle<float> groove(x, top, width, bottom - top);
    const auto path = roundedBox(groove, width / 2.0f);
    g.setColour(juce::Colour(0xff0b0c0e));
    g.fillPath(path);
    drawInnerShadow(g, path, juce::Colours::black, 5, { 0, 3 });
    // The slot the cap's stem rides in.
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(groove.reduced(6.0f, 7.0f), 2.0f);
    drawSunkenEdge(g, groove.expanded(1.0f), width / 2.0f + 1.0f, 1.0f);
}

// Tick marks beside the groove at the cap's centre line for every tenth of the travel, with the
// given labels at the even ticks, top to bottom.
void drawScale(juce::Graphics& g, const Typography& type, juce::Rectangle<int> slider,
               const std::array<const char*, 6>& labels)
{
    const auto travel = layout::capTravelBottom - layout::capTravelTop;
    for (int tick = 0; tick <= 10; ++tick)
    {
        // tick * 210 / 10 is exactly 21 per tick. The extra 26 is the row where the cap's
        // indicator line starts: body top 6, plus half the 42-row body, less one. Each tick
        // therefore meets the line when the cap sits at that tenth of its travel; for a slider at
        // y 105, tick 0 lands at 141 and tick 10 at 351.
        const int y = slider.getY() + layout::capTravelTop + tick * travel / 10 + 26;
        const bool major = tick % 5 == 0;
        const int length = major ? 20 : 13;
        const int thickness = major ? 2 : 1;
        g.setColour(palette::legend.withAlpha(major ? 0.8f : 0.55f));
        // Both ticks leave a 4-pixel gap beside the groove. In cap columns, the left tick's last
        // column is 26 and the right tick's first column is 51.
        g.fillRect(slider.getX() + layout::capChannelLeft - 4 - length, y, length, thickness);
        g.fillRect(slider.getX() + layout::capChannelRight + 5, y, length, thickness);
        // The even ticks 0 to 10 give indices 0 to 5, one per label. Each label box starts just
        // right of the slider and sits on the tick's row.
        if (tick % 2 == 0)
        {
            const juce::Rectangle<float> box(static_cast<float>(slider.getRight() + 1), static_cast<float>(y - 6),
                                             22.0f, 13.0f);
            drawEngraved(g, textOutline(type.condensed(10.5f), labels[static_cast<size_t>(tick / 2)], box),
                         palette::legend.withAlpha(0.85f), juce::Colours::black.withAlpha(0.3f));
        }
    }
}

void drawPanelIcon(juce::Graphics& g, const juce::Path& icon, juce::Colour panelColour)
{
    drawEngraved(g, icon, panelColour.darker(1.1f), juce::Colours::white.withAlpha(0.25f));
}

void drawNextPanelArrow(juce::Graphics& g, juce::Rectangle<int> panel)
{
    // The box starts 8 pixels inside the panel's right edge and is 20 wide, so it crosses into the
    // gap before the next panel. For the red panel it spans 293 to 313, and the blue panel starts
    // at 316.
    const juce::Rectangle<float> box(static_cast<float>(panel.getRight() - 8), 238.0f, 20.0f, 26.0f);
    const auto arrow = rightArrow(box);
    drawDropShadow(g, arrow, juce::Colours::black.withAlpha(0.7f), 3, { 0, 2 });
    g.setGradientFill(juce::ColourGradient(palette::arrowYellow.brighter(0.3f), box.getTopLeft(),
                                           palette::arrowYellow.darker(0.3f), box.getBottomLeft(), false));
    g.fillPath(arrow);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.strokePath(arrow, juce::PathStrokeType(1.0f));
}

void drawLinkSeat(juce::Graphics& g, const Typography& type, juce::Rectangle<int> button, const juce::String& name)
{
    drawDarkSeat(g, button);
    const auto area = button.toFloat();
    // The name sits 19 pixels above the button and ends 5 pixels above it. The caption starts 5
    // pixels below the button.
    const auto nameBox = area.withHeight(14.0f).translated(0.0f, -19.0f);
    const auto captionBox = area.withY(area.getBottom() + 5.0f).withHeight(12.0f);
    drawEngraved(g, textOutline(type.bold(12.0f, 0.08f), name, nameBox), palette::legend,
                 juce::Colours::black.withAlpha(0.35f));
    drawEngraved(g, textOutline(type.condensed(9.5f, 0.08f), "DELAY LINK", captionBox), palette::legend.withAlpha(0.8f),
                 juce::Colours::black.withAlpha(0.3f));
}

void drawRedPanel(juce::Graphics& g, const Typography& type)
{
    const auto panel = rect(layout::redPanel);
    drawPanelPlate(g, panel, palette::red, 21);
    drawCaption(g, type, panel, "DISTORTION");
    drawButtonRecess(g, rect(layout::panelOnButtons[0]), palette::red);
    drawGroove(g, rect(layout::sliders[0]));
    drawScale(g, type, rect(layout::sliders[0]), { "10", "8", "6", "4", "2", "0" });
    const auto button = rect(layout::panelOnButtons[0]).toFloat();
    // The icon box is the button's width less 2 pixels on each side, at a fixed y of 222 on the
    // panel.
    drawPanelIcon(g, distortionIcon({ button.getX() + 2.0f, 222.0f, button.getWidth() - 4.0f, 34.0f }), palette::red);
    drawNextPanelArrow(g, panel);
}

void drawBluePanel(juce::Graphics& g, const Typography& type)
{
    const auto panel = rect(layout::bluePanel);
    drawPanelPlate(g, panel, palette::blue, 22);
    drawCaption(g, type, panel, "FILTER");
    drawButtonRecess(g, rect(layout::panelOnButtons[1]), palette::blue);
    drawGroove(g, rect(layout::sliders[1]));
    // Only the two ends are named; the four middle labels are empty strings.
    drawScale(g, type, rect(layout::sliders[1]), { "HP", "", "", "", "", "LP" });
    const auto button = rect(layout::panelOnButtons[1]).toFloat();
    drawPanelIcon(g, filterIcon({ button.getX() + 2.0f, 222.0f, button.getWidth() - 4.0f, 34.0f }), palette::blue);
    drawLinkSeat(g, type, rect(layout::highPassLinkButton), "HPF");
    drawLinkSeat(g, type, rect(layout::lowPassLinkButton), "LPF");
    drawNextPanelArrow(g, panel);
}

void drawGreenPanel(juce::Graphics& g, const Typography& type)
{
    const auto panel = rect(layout::greenPanel);
    drawPanelPlate(g, panel, palette::green, 23);
    drawCaption(g, type, panel, "DELAY");
    drawButtonRecess(g, rect(layout::panelOnButtons[2]), palette::green);
    drawGroove(g, rect(layout::sliders[2]));
    drawScale(g, type, rect(layout::sliders[2]), { "10", "8", "6", "4", "2", "0" });
    const auto button = rect(layout::panelOnButtons[2]).toFloat();
    // The green panel has no next-panel arrow. It ends with its cell block, drawn last so that it
    // lies over the plate.
    drawPanelIcon(g, delayIcon({ button.getX() + 6.0f, 220.0f, button.getWidth() - 12.0f, 32.0f }), palette::green);
    drawDarkSeat(g, rect(layout::reverseButton));
    drawCellBlock(g, type);
}

void drawScopeHousing(juce::Graphics& g, const Typography& type)
{
    const auto housing = rect(layout::scopeHousing).toFloat();
    const auto plate = roundedBox(housing, 7.0f);
    drawDropShadow(g, plate, juce::Colours::black.withAlpha(0.8f), 6, { 0, 3 });
    fillBrushedMetal(g, plate, palette::steelLight, palette::steelDark, 31);
    drawRaisedEdge(g, housing, 7.0f, 1.0f);
    // The screws sit 10 pixels in from each corner. The slot angle follows the x position, so the
    // left and right screws differ: 1.8 radians against 60.1.
    for (const auto& corner :
         { housing.getTopLeft().translated(10.0f, 10.0f), housing.getTopRight().translated(-10.0f, 10.0f),
           housing.getBottomLeft().translated(10.0f, -10.0f), housing.getBottomRight().translated(-10.0f, -10.0f) })
        drawScrew(g, corner, 4.0f, corner.x * 0.1f);

    // The scope's glass: dark, with a fine grid, a brighter centre line and a faint reflection.
    const auto strip = rect(layout::scopeStrip).toFloat();
    const auto bezel = strip.expanded(4.0f);
    g.setColour(palette::recessBlack);
    g.fillPath(roundedBox(bezel, 4.0f));
    drawSunkenEdge(g, bezel.expanded(1.0f), 5.0f, 1.0f);
    g.setColour(palette::scopeGlass);
    g.fillRect(strip);
    // Vertical lines every 10 pixels, offset 5 from the left edge. Those at multiples of 50 are
    // major, so the 506-wide strip gets 51 lines, 11 of them major.
    for (int x = 0; x < layout::scopeStrip.getWidth(); x += 10)
    {
        g.setColour(x % 50 == 0 ? palette::scopeGridMajor : palette::scopeGridMinor);
        g.fillRect(strip.getX() + static_cast<float>(x) + 5.0f, strip.getY(), 1.0f, strip.getHeight());
    }
    // Horizontal lines at rows 10 to 50 only, with none on the strip's top or bottom edge.
    for (int y = 10; y < layout::scopeStrip.getHeight(); y += 10)
    {
        g.setColour(palette::scopeGridMinor);
        g.fillRect(strip.getX(), strip.getY() + static_cast<float>(y), strip.getWidth(), 1.0f);
    }
    // The centre line is silence.
    g.setColour(palette::scopeGridMajor.brighter(0.5f));
    // Drawn after the grid, it covers the minor line at row 30, the strip's centre.
    g.fillRect(strip.getX(), strip.getCentreY(), strip.getWidth(), 1.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.05f), 0.0f, strip.getY(),
                                           juce::Colours::transparentWhite, 0.0f, strip.getCentreY(), false));
    g.fillRect(strip.withHeight(strip.getHeight() / 2.0f));
    // Drawn last, so that the rim's shadow darkens the grid and the reflection near the edges.
    drawInnerShadow(g, roundedBox(strip, 1.0f), juce::Colours::black, 5, { 0, 2 });

    // Vertical names in the margins beside the glass.
    const auto font = type.bold(10.0f, 0.2f);
    // The margins run from the housing's sides to the glass: 52 pixels wide on the left and 45 on
    // the right, each as tall as the glass.
    const auto leftMargin =
        juce::Rectangle<float>(housing.getX(), strip.getY(), strip.getX() - housing.getX(), strip.getHeight());
    const auto rightMargin = juce::Rectangle<float>(strip.getRight(), strip.getY(),
                                                    housing.getRight() - strip.getRight(), strip.getHeight());
    for (const auto& [name, margin] : { std::pair<const char*, juce::Rectangle<float>> { "SCOPE", leftMargin },
                                        std::pair<const char*, juce::Rectangle<float>> { "MODE", rightMargin } })
    {
        const auto centre = margin.getCentre();
        // The name is laid out flat in an 80 x 14 box at the margin's centre, then turned a
        // quarter turn anticlockwise about that centre, so it reads upward.
        auto text = textOutline(font, name, juce::Rectangle<float>(80.0f, 14.0f).withCentre(centre));
        text.applyTransform(juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi, centre.x, centre.y));
        drawEngraved(g, text, palette::engravingLight.withAlpha(0.75f), juce::Colours::black.withAlpha(0.6f));
    }
}
} // namespace

void drawPanels(juce::Graphics& g, const Typography& type)
{
    drawChassis(g);
    drawRedPanel(g, type);
    drawBluePanel(g, type);
    drawGreenPanel(g, type);
    drawScopeHousing(g, type);
}
} // namespace korvo::art
