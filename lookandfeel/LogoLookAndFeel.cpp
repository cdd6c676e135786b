/*
 * Paints the logo picture in place of the button's own image, at the opacity the button passes.
 */
#include "lookandfeel/LogoLookAndFeel.h"

#include "lookandfeel/PictureDrawing.h"

void LogoLookAndFeel::drawImageButton(juce::Graphics& g, juce::Image*, int, int, int, int, const juce::Colour&,
                                      float imageOpacity, juce::ImageButton&)
{
    g.setOpacity(imageOpacity);
    korvo::drawPicture(g, korvo::artwork::picture(20), { 0, 0 });
}
