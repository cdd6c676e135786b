/*
 * Decodes the compiled-in PNGs and turns them into ARGB copies that tests read pixel by pixel, so
 * RGB and ARGB images compare channel for channel. frameOf and largestDifference build on
 * argbCopy, and pixelAt expects an image already in ARGB.
 */
#include "tests/artwork/PixelChecks.h"

#include <algorithm>
#include <cstdlib>

namespace korvo::test
{
juce::Image decodePng(const unsigned char* png, int size)
{
    return juce::ImageCache::getFromMemory(png, size);
}

juce::Image argbCopy(const juce::Image& image, juce::Rectangle<int> area)
{
    // Cleared to transparent, so any part of area outside the source stays zero in all channels.
    juce::Image copy(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g(copy);
    // Drawing at the negated origin puts the area's top-left corner at (0, 0) of the copy.
    g.drawImageAt(image, -area.getX(), -area.getY());
    return copy;
}

juce::Image argbCopy(const juce::Image& image)
{
    return argbCopy(image, image.getBounds());
}

juce::Image frameOf(const juce::Image& twoStateImage, bool on)
{
    const int frameHeight = twoStateImage.getHeight() / 2;
    // Integer halving: a 48 by 80 image gives frames at rows 0 to 39 and 40 to 79; with an odd
    // height the last row belongs to neither.
    return argbCopy(twoStateImage, { 0, on ? frameHeight : 0, twoStateImage.getWidth(), frameHeight });
}

juce::PixelARGB pixelAt(const juce::Image& argbImage, int x, int y)
{
    const juce::Image::BitmapData data(argbImage, juce::Image::BitmapData::readOnly);
    // Reading the pointer as PixelARGB matches the data only for ARGB images, which is why callers
    // pass argbCopy results.
    return *reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
}

int largestDifference(const juce::Image& a, const juce::Image& b, const std::function<bool(int x, int y)>& counts)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    const auto first = argbCopy(a);
    const auto second = argbCopy(b);
    int largest = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
        {
            if (!counts(x, y))
                continue;
            const auto p = pixelAt(first, x, y);
            const auto q = pixelAt(second, x, y);
            largest = std::max({ largest, std::abs(p.getAlpha() - q.getAlpha()), std::abs(p.getRed() - q.getRed()),
                                 std::abs(p.getGreen() - q.getGreen()), std::abs(p.getBlue() - q.getBlue()) });
        }
    return largest;
}
} // namespace korvo::test
