#include "lookandfeel/CustomLookAndFeel.h"

#include "lookandfeel/PictureDrawing.h"

void CustomLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                         juce::Slider& slider)
{
    // The groove is part of the background artwork, so there is no track to draw.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void CustomLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                              juce::Slider& slider)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto radius = static_cast<float>(getSliderThumbRadius(slider));
    if (style != juce::Slider::LinearVertical)
    {
        juce::LookAndFeel_V2::drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                    style, slider);
        return;
    }

    const auto cap = korvo::artwork::picture(26);
    const auto upperShade = korvo::artwork::picture(28);
    const auto lowerShade = korvo::artwork::picture(27);

    // p runs from 0 with the thumb at the top of its track (maximum value) to 1 at the bottom. The
    // cap's top edge then travels from 10 pixels below the slider's top to 70 pixels above its bottom.
    const auto sliderHeight = static_cast<float>(slider.getHeight());
    const float p = (sliderPos - radius) / (sliderHeight - 2.0f * radius);
    const int capTop = static_cast<int>((sliderHeight - 80.0f) * p + 10.0f);
    korvo::drawPicture(g, cap, { 0, capTop });

    // Near the ends of the groove there is less groove beyond the cap to shade, so each shade fades
    // out, quadratically, over the last tenth of the travel towards its own end.
    float upperOpacity = 1.0f;
    if (static_cast<double>(p) <= 0.1)
        upperOpacity = (10.0f * p) * (10.0f * p);
    g.setOpacity(upperOpacity);
    korvo::drawPicture(g, upperShade, { 0, capTop });

    float lowerOpacity = 1.0f;
    if (static_cast<double>(p) >= 0.9)
    {
        const auto remaining = static_cast<float>((static_cast<double>(p) - 0.9) * -10.0 + 1.0);
        lowerOpacity = remaining * remaining;
    }
    g.setOpacity(lowerOpacity);
    korvo::drawPicture(g, lowerShade, { 0, capTop });
}

void setupSquareLookAndFeelColours(juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    lookAndFeel.setColour(juce::Slider::thumbColourId, juce::Colour(0xfff2f2f2));
    lookAndFeel.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentWhite);
    lookAndFeel.setColour(juce::Slider::trackColourId, juce::Colours::black);
    lookAndFeel.setColour(juce::TextButton::buttonColourId, juce::Colours::white);
    lookAndFeel.setColour(juce::TextButton::textColourOffId, juce::Colours::red);
    lookAndFeel.setColour(juce::TextButton::buttonOnColourId,
                          lookAndFeel.findColour(juce::TextButton::textColourOffId));
    lookAndFeel.setColour(juce::TextButton::textColourOnId, lookAndFeel.findColour(juce::TextButton::buttonColourId));
}
