/*
 * Chooses between each picture's 1x and 2x images by the context's physical pixel scale, and draws
 * either one in window pixels. Every size and source rectangle is taken from the 1x image; the 2x
 * image is read through the doubled rectangle.
 */
#include "lookandfeel/PictureDrawing.h"

namespace korvo
{
int pictureResolutionFor(const juce::Graphics& g)
{
    // Any scale above 1, such as 1.25, already takes the 2x image.
    return g.getInternalContext().getPhysicalPixelScaleFactor() > 1.0f ? 2 : 1;
}

juce::Image pictureImage(const artwork::Picture& picture, int resolution)
{
    return resolution == 1 ? juce::ImageCache::getFromMemory(picture.at1x, picture.at1xSize)
                           : juce::ImageCache::getFromMemory(picture.at2x, picture.at2xSize);
}

juce::Rectangle<int> pictureBounds(const artwork::Picture& picture)
{
    return pictureImage(picture, 1).getBounds();
}

void drawPicture(juce::Graphics& g, const artwork::Picture& picture, juce::Rectangle<int> source, juce::Point<int> at)
{
    const int resolution = pictureResolutionFor(g);
    const auto image = pictureImage(picture, resolution);
    if (resolution == 1)
    {
        g.drawImage(image, at.x, at.y, source.getWidth(), source.getHeight(), source.getX(), source.getY(),
                    source.getWidth(), source.getHeight());
        return;
    }
    // At exactly 2x this is a copy of pixels; between 1x and 2x the picture is filtered down.
    const juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // Converts window pixels to 2x image pixels: a source of (0, 10, 30, 20) reads (0, 20, 60, 40)
    // and lands on 30 x 20 window pixels.
    const auto area = source * resolution;
    g.drawImage(image, at.x, at.y, source.getWidth(), source.getHeight(), area.getX(), area.getY(), area.getWidth(),
                area.getHeight());
}

void drawPicture(juce::Graphics& g, const artwork::Picture& picture, juce::Point<int> at)
{
    drawPicture(g, picture, pictureBounds(picture), at);
}
} // namespace korvo
