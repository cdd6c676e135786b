#include "lookandfeel/ToggleLookAndFeels.h"

#include "lookandfeel/PictureDrawing.h"

ImageToggleLookAndFeel::ImageToggleLookAndFeel(int pictureNumber) noexcept : picture(pictureNumber) {}

// The image comes from the framework's cache on every call; an image that does not decode draws nothing.
void ImageToggleLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                         bool, bool, bool)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto frames = korvo::artwork::picture(picture);
    const auto size = korvo::pictureBounds(frames);
    const int frameHeight = size.getHeight() / 2;
    korvo::drawPicture(g, frames, { 0, ticked ? frameHeight : 0, size.getWidth(), frameHeight }, { 0, 0 });
}

// The click areas leave the window exactly as it is under them.
void InvisibleToggleLookAndFeel::drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float, bool, bool,
                                             bool, bool)
{
}
