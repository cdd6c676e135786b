/*
 * Paints a component, and any children it has, into a transparent ARGB image of its size,
 * optionally drawing a starting picture first, and returns that image.
 */
#include "tests/lookandfeel/ComponentSnapshot.h"

namespace korvo::test
{
juce::Image paintComponent(juce::Component& component, const juce::Image& startingPicture)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    if (startingPicture.isValid())
        g.drawImageAt(startingPicture, 0, 0);
    component.paintEntireComponent(g, true);
    return image;
}
} // namespace korvo::test
