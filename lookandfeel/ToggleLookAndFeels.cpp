#include "lookandfeel/ToggleLookAndFeels.h"

#include "artwork/Artwork.h"

namespace
{
// Draws the upper (off) or lower (on) frame of a two-state image at the origin, unscaled. The image
// comes from the framework's cache on every call; an image that does not decode draws nothing.
void drawTwoStateFrame(juce::Graphics& g, const unsigned char* png, int pngSize, bool ticked)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto image = juce::ImageCache::getFromMemory(png, pngSize);
    const int width = image.getWidth();
    const int frameHeight = image.getHeight() / 2;
    g.drawImage(image, 0, 0, width, frameHeight, 0, ticked ? frameHeight : 0, width, frameHeight);
}
} // namespace

void CustomLookAndFeel_EnableBtn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float,
                                              bool ticked, bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp9, korvo::artwork::temp9Size, ticked);
}

void CustomLookAndFeel_Btn1Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float,
                                            bool ticked, bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp2, korvo::artwork::temp2Size, ticked);
}

void CustomLookAndFeel_Btn2Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float,
                                            bool ticked, bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp3, korvo::artwork::temp3Size, ticked);
}

void CustomLookAndFeel_RevBtn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                           bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp25, korvo::artwork::temp25Size, ticked);
}

void CustomLookAndFeel_HalfBtn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float,
                                            bool ticked, bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp14, korvo::artwork::temp14Size, ticked);
}

void CustomLookAndFeel_DoubleBtn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float,
                                              bool ticked, bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp8, korvo::artwork::temp8Size, ticked);
}

void CustomLookAndFeel_LinkBtn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float,
                                            bool ticked, bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp19, korvo::artwork::temp19Size, ticked);
}

void CustomLookAndFeel_L1Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp15, korvo::artwork::temp15Size, ticked);
}

void CustomLookAndFeel_L2Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp16, korvo::artwork::temp16Size, ticked);
}

void CustomLookAndFeel_L3Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp17, korvo::artwork::temp17Size, ticked);
}

void CustomLookAndFeel_L4Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp18, korvo::artwork::temp18Size, ticked);
}

void CustomLookAndFeel_R1Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp21, korvo::artwork::temp21Size, ticked);
}

void CustomLookAndFeel_R2Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp22, korvo::artwork::temp22Size, ticked);
}

void CustomLookAndFeel_R3Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp23, korvo::artwork::temp23Size, ticked);
}

void CustomLookAndFeel_R4Btn::drawTickBox(juce::Graphics& g, juce::Component&, float, float, float, float, bool ticked,
                                          bool, bool, bool)
{
    drawTwoStateFrame(g, korvo::artwork::temp24, korvo::artwork::temp24Size, ticked);
}

// The click areas leave the window exactly as it is under them.
void CustomLookAndFeel_Stop1_8_Btn::drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float, bool,
                                                bool, bool, bool)
{
}

void CustomLookAndFeel_Stop1_4_Btn::drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float, bool,
                                                bool, bool, bool)
{
}

void CustomLookAndFeel_Stop1_2_Btn::drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float, bool,
                                                bool, bool, bool)
{
}

void CustomLookAndFeel_DistortionMode_Btn::drawTickBox(juce::Graphics&, juce::Component&, float, float, float, float,
                                                       bool, bool, bool, bool)
{
}
