#pragma once

#include "artwork/Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The toggle buttons' look-and-feels. Each replaces only the tick box, which is all a toggle with no
// text shows.

// A two-state button drawn from its picture (temp<pictureNumber>): one frame of it at the button's
// top-left corner, at the frame's own size, the lower (lit) frame when the button is on, the upper frame
// when it is off. Hover, press and disabled states look the same as the plain state.
class ImageToggleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit ImageToggleLookAndFeel(int pictureNumber) noexcept;

    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

private:
    int picture;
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
    CustomLookAndFeel_EnableBtn() noexcept : ImageToggleLookAndFeel(9) {}
};

// Distortion, filter and delay on/off: temp2.
struct CustomLookAndFeel_Btn1Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_Btn1Btn() noexcept : ImageToggleLookAndFeel(2) {}
};

// High-pass and low-pass delay links: temp3.
struct CustomLookAndFeel_Btn2Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_Btn2Btn() noexcept : ImageToggleLookAndFeel(3) {}
};

// Delay reverse: temp25.
struct CustomLookAndFeel_RevBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_RevBtn() noexcept : ImageToggleLookAndFeel(25) {}
};

// Delay half: temp14.
struct CustomLookAndFeel_HalfBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_HalfBtn() noexcept : ImageToggleLookAndFeel(14) {}
};

// Delay double: temp8.
struct CustomLookAndFeel_DoubleBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_DoubleBtn() noexcept : ImageToggleLookAndFeel(8) {}
};

// Delay link: temp19.
struct CustomLookAndFeel_LinkBtn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_LinkBtn() noexcept : ImageToggleLookAndFeel(19) {}
};

// Left note length 1: temp15.
struct CustomLookAndFeel_L1Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L1Btn() noexcept : ImageToggleLookAndFeel(15) {}
};

// Left note length 2: temp16.
struct CustomLookAndFeel_L2Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L2Btn() noexcept : ImageToggleLookAndFeel(16) {}
};

// Left note length 3: temp17.
struct CustomLookAndFeel_L3Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L3Btn() noexcept : ImageToggleLookAndFeel(17) {}
};

// Left note length 4: temp18.
struct CustomLookAndFeel_L4Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_L4Btn() noexcept : ImageToggleLookAndFeel(18) {}
};

// Right note length 1: temp21.
struct CustomLookAndFeel_R1Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R1Btn() noexcept : ImageToggleLookAndFeel(21) {}
};

// Right note length 2: temp22.
struct CustomLookAndFeel_R2Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R2Btn() noexcept : ImageToggleLookAndFeel(22) {}
};

// Right note length 3: temp23.
struct CustomLookAndFeel_R3Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R3Btn() noexcept : ImageToggleLookAndFeel(23) {}
};

// Right note length 4: temp24.
struct CustomLookAndFeel_R4Btn : ImageToggleLookAndFeel
{
    CustomLookAndFeel_R4Btn() noexcept : ImageToggleLookAndFeel(24) {}
};

// The click areas over the roller (the three stops) and over the scope strip (distortion mode).
using CustomLookAndFeel_Stop1_8_Btn = InvisibleToggleLookAndFeel;
using CustomLookAndFeel_Stop1_4_Btn = InvisibleToggleLookAndFeel;
using CustomLookAndFeel_Stop1_2_Btn = InvisibleToggleLookAndFeel;
using CustomLookAndFeel_DistortionMode_Btn = InvisibleToggleLookAndFeel;
