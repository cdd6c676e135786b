#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The logo button: the logo picture (temp20) at the button's top-left corner, at the resolution that
// suits the screen. The button's own image (the editor gives it the 1x logo, so that the framework
// paints it at all and finds its size) is not drawn, so that a double-density screen gets the 2x logo.
class LogoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawImageButton(juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageWidth, int imageHeight,
                         const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton& button) override;
};
