#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The update-notice badge: a red disc of 24 pixels with a white exclamation mark, at the button's
// top-left corner whatever the button's size, image, opacity or state. The button's own image (the
// editor gives it the logo, so that the framework paints it at all) is never drawn.
class CustomLookAndFeel_NoticationBtn : public juce::LookAndFeel_V4
{
public:
    void drawImageButton(juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageWidth, int imageHeight,
                         const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton& button) override;
};
