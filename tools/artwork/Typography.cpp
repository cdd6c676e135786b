/*
 * Loads the artwork's two typefaces from font files once, at construction, hands out fonts of any
 * size built on them, and turns text into outline paths centred in a box. A face that cannot be
 * read stays null, and missingFace reports it; main checks missingFace before asking for any font.
 */
#include "tools/artwork/Typography.h"

namespace korvo::art
{
namespace
{
juce::Typeface::Ptr loadFace(const Typography::FaceFile& face)
{
    juce::MemoryBlock bytes;
    if (!juce::File(face.path).loadFileAsData(bytes))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}

juce::Font fontFor(const juce::Typeface::Ptr& face, float height, float tracking)
{
    return juce::Font(juce::FontOptions(face).withHeight(height).withKerningFactor(tracking));
}
} // namespace

Typography::Typography() : boldFace(loadFace(boldFile)), condensedFace(loadFace(condensedFile)) {}

// Bold is checked first, so when both are missing the bold file is reported.
const Typography::FaceFile* Typography::missingFace() const
{
    if (boldFace == nullptr)
        return &boldFile;
    if (condensedFace == nullptr)
        return &condensedFile;
    return nullptr;
}

juce::Font Typography::bold(float height, float tracking) const
{
    return fontFor(boldFace, height, tracking);
}

juce::Font Typography::condensed(float height, float tracking) const
{
    return fontFor(condensedFace, height, tracking);
}

juce::Path textOutline(const juce::Font& font, const juce::String& text, juce::Rectangle<float> box)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    const auto ink = outline.getBounds();
    // The ink's top-left corner lands on a whole pixel, which keeps the capitals' edges crisp.
    const auto left = std::round(box.getCentreX() - ink.getWidth() / 2.0f);
    const auto top = std::round(box.getCentreY() - ink.getHeight() / 2.0f);
    outline.applyTransform(juce::AffineTransform::translation(left - ink.getX(), top - ink.getY()));
    return outline;
}
} // namespace korvo::art
