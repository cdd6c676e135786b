#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The sliders' look-and-feel: no track, only the bitmap fader cap with its two shade overlays, which
// sink the cap's centre channel into the groove painted on the background. Styles other than
// vertical get the framework's classic thumb.
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
};

// The sliders' colour scheme. None of these colours is used by the fader cap itself; they govern what
// the framework draws with this look-and-feel (the classic thumb takes the thumb colour). The button
// colours are read back after they are set, so the on colours follow the off ones.
void setupSquareLookAndFeelColours(juce::LookAndFeel& lookAndFeel);
