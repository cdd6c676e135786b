#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Small tools for tests that look at pixels.
namespace korvo::test
{
// Decodes a compiled-in PNG the way the plug-in does, through the framework's image cache.
juce::Image decodePng(const unsigned char* png, int size);

// A copy of an area of the image, in ARGB, so that RGB and ARGB pictures compare alike.
juce::Image argbCopy(const juce::Image& image, juce::Rectangle<int> area);
juce::Image argbCopy(const juce::Image& image);

// One frame of a two-state image: the upper one (off) or the lower one (on).
juce::Image frameOf(const juce::Image& twoStateImage, bool on);

// The largest difference of any channel (premultiplied ARGB) between two images of the same size,
// counting only pixels for which the mask returns true; -1 if the sizes differ.
int largestDifference(
    const juce::Image& a, const juce::Image& b,
    const std::function<bool(int x, int y)>& counts = [](int, int) { return true; });

// The premultiplied pixel, as stored.
juce::PixelARGB pixelAt(const juce::Image& argbImage, int x, int y);
} // namespace korvo::test
