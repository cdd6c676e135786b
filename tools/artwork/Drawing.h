#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The materials and lighting the artwork is made of. Light falls from above: raised edges are bright
// on top and dark below, recesses the other way round.
namespace korvo::art
{
// Every picture is drawn in the window's own pixels, at one of two resolutions: 1 (a window pixel is an
// image pixel) or 2 (twice as many in each direction, for double-density screens). The drawing code is
// the same for both; text, paths and gradients are vector-drawn, so the 2x picture carries real detail.

// An empty (transparent or black) image for a picture of width x height window pixels.
juce::Image blankImage(juce::Image::PixelFormat format, int width, int height, int resolution);

// A context on an image made by blankImage, drawing in window pixels.
std::unique_ptr<juce::Graphics> drawingOn(juce::Image& image, int resolution);

// The resolution of the image a context draws on.
int resolutionOf(const juce::Graphics& g);

// Draws a picture made at the context's resolution with its top-left corner at (x, y) in window pixels,
// image pixel onto image pixel.
void placeImage(juce::Graphics& g, const juce::Image& image, int x, int y);

// Sets the square of image pixels that makes up one window pixel.
void setWindowPixel(juce::Image& image, int resolution, int x, int y, juce::Colour colour);

// Brushed metal filling a shape: a vertical gradient with fine horizontal streaks (the same for a
// given seed) and a broad soft sheen across the width.
void fillBrushedMetal(juce::Graphics& g, const juce::Path& shape, juce::Colour top, juce::Colour bottom, int seed);

// A one-pixel lit upper edge and shaded lower edge around a rounded rectangle.
void drawRaisedEdge(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float strength);
void drawSunkenEdge(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float strength);

// A soft shadow cast inside the shape by its rim (a recess), or outside it by the shape (a part
// standing above its ground).
void drawInnerShadow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                     juce::Point<int> offset);
void drawDropShadow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                    juce::Point<int> offset);

// A soft halo of light around a shape, as from a lamp behind it.
void drawGlow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius);

// Lettering or a symbol cut into a surface: the ink, with the lower lip of the cut catching the light.
void drawEngraved(juce::Graphics& g, const juce::Path& shape, juce::Colour ink, juce::Colour lip);

// A slotted steel screw head.
void drawScrew(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

// A rounded rectangle as a path.
juce::Path roundedBox(juce::Rectangle<float> area, float cornerRadius);
} // namespace korvo::art
