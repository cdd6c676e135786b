#pragma once

#include "artwork/Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The toggle buttons' look-and-feels. Each replaces only the tick box, which is all a toggle with no
// text shows.

// A two-state button drawn from its image: one frame of it at the button's top-left corner, at the
// frame's own size, the lower (lit) frame when the button is on, the upper frame when it is off. Hover,
// press and disabled states look the same as the plain state.
class ImageToggleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ImageToggleLookAndFeel(const unsigned char* pngData, int pngDataSize) noexcept;

    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

private:
    const unsigned char* png;
    int pngSize;
};

// An invisible click area: it draws nothing in any state, because the artwork under it shows its state in
// another way (the roller's animation, the scope's drawing).
class InvisibleToggleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Each button's look-and-feel under the name the window gives it: only its image differs.

// Master enable: temp9.
struct CustomLookAndFeel_EnableBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_EnableBtn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp9, korvo::artwork::temp9Size) {}
};

// Distortion, filter and delay on/off: temp2.
struct CustomLookAndFeel_Btn1Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_Btn1Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp2, korvo::artwork::temp2Size) {}
};

// High-pass and low-pass delay links: temp3.
struct CustomLookAndFeel_Btn2Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_Btn2Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp3, korvo::artwork::temp3Size) {}
};

// Delay reverse: temp25.
struct CustomLookAndFeel_RevBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_RevBtn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp25, korvo::artwork::temp25Size) {}
};

// Delay half: temp14.
struct CustomLookAndFeel_HalfBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_HalfBtn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp14, korvo::artwork::temp14Size) {}
};

// Delay double: temp8.
struct CustomLookAndFeel_DoubleBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_DoubleBtn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp8, korvo::artwork::temp8Size) {}
};

// Delay link: temp19.
struct CustomLookAndFeel_LinkBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_LinkBtn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp19, korvo::artwork::temp19Size) {}
};

// Left note length 1: temp15.
struct CustomLookAndFeel_L1Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L1Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp15, korvo::artwork::temp15Size) {}
};

// Left note length 2: temp16.
struct CustomLookAndFeel_L2Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L2Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp16, korvo::artwork::temp16Size) {}
};

// Left note length 3: temp17.
struct CustomLookAndFeel_L3Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L3Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp17, korvo::artwork::temp17Size) {}
};

// Left note length 4: temp18.
struct CustomLookAndFeel_L4Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L4Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp18, korvo::artwork::temp18Size) {}
};

// Right note length 1: temp21.
struct CustomLookAndFeel_R1Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R1Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp21, korvo::artwork::temp21Size) {}
};

// Right note length 2: temp22.
struct CustomLookAndFeel_R2Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R2Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp22, korvo::artwork::temp22Size) {}
};

// Right note length 3: temp23.
struct CustomLookAndFeel_R3Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R3Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp23, korvo::artwork::temp23Size) {}
};

// Right note length 4: temp24.
struct CustomLookAndFeel_R4Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R4Btn() noexcept : ImageToggleLookAndFeel(korvo::artwork::temp24, korvo::artwork::temp24Size) {}
};

// The click areas over the roller (the three stops) and over the scope strip (distortion mode).
using CustomLookAndFeel_Stop1_8_Btn = InvisibleToggleLookAndFeel;
using CustomLookAndFeel_Stop1_4_Btn = InvisibleToggleLookAndFeel;
using CustomLookAndFeel_Stop1_2_Btn = InvisibleToggleLookAndFeel;
using CustomLookAndFeel_DistortionMode_Btn = InvisibleToggleLookAndFeel;
