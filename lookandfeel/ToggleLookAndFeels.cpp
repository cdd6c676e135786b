#include "lookandfeel/ToggleLookAndFeels.h"

ImageToggleLookAndFeel::ImageToggleLookAndFeel(const unsigned char* pngData, int pngDataSize) noexcept
    : png(pngData), pngSize(pngDataSize)
{
}

// The image comes from the framework's cache on every call; an image that does not decode draws nothing.
void ImageToggleLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                         bool, bool, bool)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto image = juce::ImageCache::getFromMemory(png, pngSize);
    const int width = image.getWidth();
    const int frameHeight = image.getHeight() / 2;
    g.drawImage(image, 0, 0, width, frameHeight, 0, ticked ? frameHeight : 0, width, frameHeight);
}

// The click areas leave the window exactly as it is under them.
void InvisibleToggleLookAndFeel::drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float, bool, bool,
                                             bool, bool)
{
}
