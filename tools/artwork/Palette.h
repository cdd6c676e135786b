#pragma once

#include <juce_graphics/juce_graphics.h>

// The window's colours in one place, so that every image is drawn from the same materials.
namespace korvo::art::palette
{
// Chassis and the dark steel of the top band and the scope housing.
inline const juce::Colour chassis { 0xff141518 };
inline const juce::Colour steelLight { 0xff3b3f45 };
inline const juce::Colour steelDark { 0xff222428 };
inline const juce::Colour seatFrame { 0xff8c9096 };
inline const juce::Colour recessBlack { 0xff0f1012 };
inline const juce::Colour engravingLight { 0xffc9ccd1 };
// Silk-screened captions and scales on the coloured panels.
inline const juce::Colour legend { 0xfff3efe6 };

// The three panels.
inline const juce::Colour red { 0xffa9342c };
inline const juce::Colour blue { 0xff2d5e9e };
inline const juce::Colour green { 0xff2f7f47 };
inline const juce::Colour arrowYellow { 0xfff2c232 };

// Delay cells: raised green tiles with dark symbols, lit white when on.
inline const juce::Colour cellTile { 0xff3f9658 };
inline const juce::Colour cellSymbol { 0xff143220 };
inline const juce::Colour cellGlow { 0xffd8ffd0 };

// Push-button faces.
inline const juce::Colour faceUnlit { 0xff6c7077 };
inline const juce::Colour faceUnlitText { 0xff2a2c30 };
inline const juce::Colour litOrange { 0xffff8a1e };
inline const juce::Colour litOrangeText { 0xff5a2300 };
inline const juce::Colour litPaleBlue { 0xff9fdcff };
inline const juce::Colour litPaleBlueText { 0xff0d3657 };
inline const juce::Colour litOrangeRed { 0xffff5722 };
inline const juce::Colour reverseGreen { 0xff2f9a4a };

// Scope strip.
inline const juce::Colour scopeGlass { 0xff070a0d };
inline const juce::Colour scopeGridMinor { 0xff111b24 };
inline const juce::Colour scopeGridMajor { 0xff1b2c3c };
} // namespace korvo::art::palette
