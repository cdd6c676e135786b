#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvo::art
{
// The lettering of the artwork. Text is drawn from DejaVu Sans Bold and DejaVu Sans Condensed Bold,
// read from Debian's font packages (Bitstream Vera / DejaVu licence, which allows embedding the glyphs
// in pictures), so the images come out the same on every machine instead of following whatever
// fontconfig would pick.
class Typography
{
public:
    // One face the artwork needs: where Debian installs it and which package installs it there.
    struct FaceFile
    {
        const char* path;
        const char* debianPackage;
    };
    // Condensed Bold is not in fonts-dejavu-core: Debian ships it in fonts-dejavu-extra. Both packages
    // are in scripts/install-deps.sh, whose dependency check reads these paths.
    static constexpr FaceFile boldFile { "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core" };
    static constexpr FaceFile condensedFile { "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
                                              "fonts-dejavu-extra" };

    // Loads both faces from where Debian installs them.
    Typography();

    // The first face that could not be loaded, or nullptr when both are there.
    const FaceFile* missingFace() const;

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
