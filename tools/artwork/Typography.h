#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// The lettering of the artwork. Text is drawn from DejaVu Sans Bold and DejaVu Sans Condensed Bold,
// read from Debian's fonts-dejavu-core package (Bitstream Vera / DejaVu licence, which allows
// embedding the glyphs in pictures), so the images come out the same on every machine instead of
// following whatever fontconfig would pick.
class Typography
{
public:
    // Where fonts-dejavu-core installs the faces.
    static juce::File debianFontFolder();

    // Loads both faces from the folder; isValid() tells whether that worked.
    explicit Typography(const juce::File& fontFolder);

    bool isValid() const;

    juce::Font bold(float height, float tracking = 0.0f) const;
    juce::Font condensed(float height, float tracking = 0.0f) const;

private:
    juce::Typeface::Ptr boldFace;
    juce::Typeface::Ptr condensedFace;
};

// The outline of a line of text, placed so that its ink is centred in the box (capitals sit
// optically in the middle, whatever the font's ascent and descent).
juce::Path textOutline(const juce::Font& font, const juce::String& text, juce::Rectangle<float> box);
} // namespace korvo::art
