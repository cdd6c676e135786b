/*
 * Builds the button images. twoStateImage allocates one image twice a frame's height and runs a
 * frame drawer twice, off and then on. Each time it clips to one half and moves the origin there,
 * so every drawer works in frame-local units from (0, 0). The three push-style faces and the
 * enable and reverse buttons are drawn from scratch. drawPushButtonFace serves the two push
 * buttons, which differ in size, legend and Lamp colours. Delay buttons are cut from the finished
 * background images, and click areas are plain transparent images.
 */
#include "tools/artwork/ButtonFaces.h"

#include "tools/artwork/Drawing.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/Symbols.h"

#include <functional>

namespace korvo::art
{
namespace
{
using FrameDrawer = std::function<void(juce::Graphics&, bool lit)>;

// Example: 60 x 48 frames give a 60 x 96 image at resolution 1 and 120 x 192 at resolution 2. The
// clip and origin are in window units, so the context's scale turns the on frame's offset of 48
// into 96 pixels at resolution 2.
juce::Image twoStateImage(juce::Image::PixelFormat format, int width, int frameHeight, int resolution,
                          const FrameDrawer& drawFrame)
{
    auto image = blankImage(format, width, 2 * frameHeight, resolution);
    const auto context = drawingOn(image, resolution);
    auto& g = *context;
    for (const bool lit : { false, true })
    {
        // Restoring the state after each frame matters in two ways. The on frame's origin is not
        // added on top of a leftover one. The clip keeps shadows and glows from spilling into the
        // other half.
        const juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(0, lit ? frameHeight : 0, width, frameHeight);
        g.setOrigin(0, lit ? frameHeight : 0);
        drawFrame(g, lit);
    }
    return image;
}

// The two colours a push button shows when lit: the lamp behind the cap and the legend's ink.
struct Lamp
{
    juce::Colour face;
    juce::Colour text;
};

// A rounded push-button face on a transparent ground, with its shadow on the recess below it.
void drawPushButtonFace(juce::Graphics& g, juce::Rectangle<float> frame, const juce::Path& legend, bool lit,
                        const Lamp& lamp)
{
    // The body is inset 1 unit at the sides and top and 2 at the bottom, leaving room for the drop
    // shadow, which is offset 1 down with radius 3. A 60 x 48 frame gives a 58 x 45 body at (1,
    // 1).
    const auto body = frame.reduced(1.0f, 0.0f).withTrimmedTop(1.0f).withTrimmedBottom(2.0f);
    const auto outline = roundedBox(body, 5.0f);
    drawDropShadow(g, outline, juce::Colours::black.withAlpha(0.75f), 3, { 0, 1 });
    g.setColour(juce::Colour(0xff121315));
    g.fillPath(outline);

    const auto cap = body.reduced(1.5f);
    const auto capPath = roundedBox(cap, 4.0f);
    if (lit)
    {
        // Lit from behind: hottest in the middle.
        juce::ColourGradient lamplight(lamp.face.brighter(0.55f), cap.getCentreX(), cap.getCentreY() - 2.0f,
                                       lamp.face.darker(0.15f), cap.getX(), cap.getY(), true);
        g.setGradientFill(lamplight);
    }
    else
    {
        // The unlit cap uses a plain top-to-bottom gradient, lighter at the top.
        g.setGradientFill(juce::ColourGradient(palette::faceUnlit.brighter(0.3f), cap.getTopLeft(),
                                               palette::faceUnlit.darker(0.45f), cap.getBottomLeft(), false));
    }
    g.fillPath(capPath);

    // A soft gloss on the upper half of the cap and a lit rim.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(lit ? 0.35f : 0.18f), 0.0f, cap.getY(),
                                           juce::Colours::transparentWhite, 0.0f, cap.getCentreY(), false));
    // The gloss fades to transparent at the cap's vertical centre and covers only the upper half
    // of a cap inset by 2.
    g.fillPath(roundedBox(cap.reduced(2.0f).withHeight(cap.getHeight() / 2.0f), 3.0f));
    drawRaisedEdge(g, cap, 4.0f, lit ? 0.8f : 1.0f);

    // When lit, the legend is drawn in the lamp's ink with a brighter lip than when unlit.
    if (lit)
        drawEngraved(g, legend, lamp.text, juce::Colours::white.withAlpha(0.4f));
    else
        drawEngraved(g, legend, palette::faceUnlitText, juce::Colours::white.withAlpha(0.22f));
}
} // namespace

juce::Image drawPanelOnButton(const Typography& type, int resolution)
{
    return twoStateImage(juce::Image::ARGB, 60, 48, resolution,
                         [&type](juce::Graphics& g, bool lit)
                         {
                             const juce::Rectangle<float> frame(60.0f, 48.0f);
                             // The legend is centred in the frame less its bottom 2 units, the
                             // same trim the body gets.
                             const auto legend =
                                 textOutline(type.bold(17.0f, 0.06f), "ON", frame.withTrimmedBottom(2.0f));
                             drawPushButtonFace(g, frame, legend, lit, { palette::litOrange, palette::litOrangeText });
                         });
}

juce::Image drawDelayLinkButton(const Typography& type, int resolution)
{
    return twoStateImage(
        juce::Image::ARGB, 40, 39, resolution,
        [&type](juce::Graphics& g, bool lit)
        {
            const juce::Rectangle<float> frame(40.0f, 39.0f);
            const auto legend = textOutline(type.bold(13.0f, 0.04f), "ON", frame.withTrimmedBottom(2.0f));
            drawPushButtonFace(g, frame, legend, lit, { palette::litPaleBlue, palette::litPaleBlueText });
        });
}

juce::Image drawEnableButton(int resolution)
{
    // ARGB with every pixel opaque: the face fills its square seat to the edge.
    return twoStateImage(
        juce::Image::ARGB, 44, 44, resolution,
        [](juce::Graphics& g, bool lit)
        {
            const juce::Rectangle<float> frame(44.0f, 44.0f);
            // The whole 44 x 44 frame is painted first, which keeps every pixel opaque even though
            // the format has alpha.
            g.setColour(juce::Colour(0xff0c0d0e));
            g.fillRect(frame);
            const auto face = frame.reduced(2.0f);
            if (lit)
                g.setGradientFill(juce::ColourGradient(palette::litOrangeRed.brighter(0.6f), face.getCentreX(),
                                                       face.getCentreY(), palette::litOrangeRed.darker(0.35f),
                                                       face.getX(), face.getY(), true));
            else
                g.setGradientFill(juce::ColourGradient(palette::faceUnlit.brighter(0.25f), face.getTopLeft(),
                                                       palette::faceUnlit.darker(0.5f), face.getBottomLeft(), false));
            g.fillRoundedRectangle(face, 3.0f);
            g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(lit ? 0.3f : 0.16f), 0.0f,
                                                   face.getY(), juce::Colours::transparentWhite, 0.0f,
                                                   face.getCentreY(), false));
            g.fillRoundedRectangle(face.reduced(2.0f).withHeight(face.getHeight() / 2.0f), 2.0f);
            drawRaisedEdge(g, face, 3.0f, 1.0f);

            // The face is 40 x 40, so the bolt fits a 22 x 28 box, inset 9 at the sides and 6 at
            // the top and bottom.
            const auto bolt = boltSymbol(face.reduced(9.0f, 6.0f));
            if (lit)
            {
                // When lit, a pale glow is drawn first and the bolt is filled over it. When unlit,
                // the bolt is engraved like the other legends.
                drawGlow(g, bolt, juce::Colour(0xffffe7a0), 5);
                g.setColour(juce::Colour(0xfffff8dc));
                g.fillPath(bolt);
            }
            else
            {
                drawEngraved(g, bolt, palette::faceUnlitText, juce::Colours::white.withAlpha(0.22f));
            }
        });
}

juce::Image drawReverseButton(const Typography& type, int resolution)
{
    // RGB, so the recess fill below paints every pixel of the frame.
    return twoStateImage(
        juce::Image::RGB, 50, 45, resolution,
        [&type](juce::Graphics& g, bool lit)
        {
            const juce::Rectangle<float> frame(50.0f, 45.0f);
            g.setColour(palette::recessBlack);
            g.fillRect(frame);
            const auto face = frame.reduced(2.0f);
            const auto top = lit ? juce::Colour(0xfff7f8f4) : juce::Colour(0xff34363a);
            const auto bottom = lit ? juce::Colour(0xffd3d8d0) : juce::Colour(0xff1a1b1e);
            g.setGradientFill(juce::ColourGradient(top, face.getTopLeft(), bottom, face.getBottomLeft(), false));
            g.fillRoundedRectangle(face, 3.0f);
            drawRaisedEdge(g, face, 3.0f, lit ? 0.7f : 1.0f);

            const auto legend = textOutline(type.bold(15.0f, 0.08f), "REV", face);
            if (lit)
                drawEngraved(g, legend, palette::reverseGreen, juce::Colours::white);
            else
                drawEngraved(g, legend, juce::Colour(0xff8f9399), juce::Colours::black.withAlpha(0.6f));
        });
}

// The off frame is a copy of the finished background, moved by minus the cell's position so the
// cell lands at the frame's origin. The on frame starts from the background without symbols, so
// the dark symbol does not show under the lit one.
juce::Image drawDelayButton(const juce::Image& background, const juce::Image& bareBackground, const Typography& type,
                            const DelayCell& cell, int resolution)
{
    const auto bounds = cell.bounds;
    return twoStateImage(juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), resolution,
                         [&](juce::Graphics& g, bool lit)
                         {
                             placeImage(g, lit ? bareBackground : background, -bounds.getX(), -bounds.getY());
                             if (lit)
                             {
                                 // setOrigin adds to the frame origin that twoStateImage set. This
                                 // lets drawCellSymbolLit, which works in window coordinates, land
                                 // inside this frame. The state saved in twoStateImage undoes
                                 // both.
                                 g.setOrigin(-bounds.getX(), -bounds.getY());
                                 drawCellSymbolLit(g, type, cell);
                             }
                         });
}

juce::Image drawClickArea(int width, int height, int resolution)
{
    // blankImage clears the image, so an ARGB image of this size is wholly transparent.
    return blankImage(juce::Image::ARGB, width, height, resolution);
}
} // namespace korvo::art
