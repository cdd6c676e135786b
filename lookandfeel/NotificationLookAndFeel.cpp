/*
 * Draws the update badge with paths rather than the button's image, so it stays sharp at any
 * scale.
 */
#include "lookandfeel/NotificationLookAndFeel.h"

void CustomLookAndFeel_NoticationBtn::drawImageButton(juce::Graphics& g, juce::Image*, int, int, int, int,
                                                      const juce::Colour&, float, juce::ImageButton&)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);

    juce::Path disc;
    // A 24-pixel disc; the exclamation mark below, at x 10 to 14, is centred in it.
    disc.addEllipse(0.0f, 0.0f, 24.0f, 24.0f);
    g.setColour(juce::Colours::red);
    g.fillPath(disc);

    // A bar 4 wide and 10 high over a 4 x 4 dot, 3 pixels apart.
    juce::Path exclamationMark;
    exclamationMark.addRectangle(10.0f, 4.0f, 4.0f, 10.0f);
    exclamationMark.addRectangle(10.0f, 17.0f, 4.0f, 4.0f);
    g.setColour(juce::Colours::white);
    g.fillPath(exclamationMark);
}
