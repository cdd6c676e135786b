#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The toggle buttons' look-and-feels. Each replaces only the tick box, which is all a toggle with no
// text shows.
//
// Two-state buttons draw one frame of their image at the button's top-left corner, at the frame's own
// size: the lower (lit) frame when the button is on, the upper frame when it is off. Hover, press and
// disabled states look the same as the plain state.

// Master enable: temp9.
class CustomLookAndFeel_EnableBtn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Distortion, filter and delay on/off: temp2.
class CustomLookAndFeel_Btn1Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// High-pass and low-pass delay links: temp3.
class CustomLookAndFeel_Btn2Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Delay reverse: temp25.
class CustomLookAndFeel_RevBtn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Delay half: temp14.
class CustomLookAndFeel_HalfBtn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Delay double: temp8.
class CustomLookAndFeel_DoubleBtn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Delay link: temp19.
class CustomLookAndFeel_LinkBtn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Left note length 1: temp15.
class CustomLookAndFeel_L1Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Left note length 2: temp16.
class CustomLookAndFeel_L2Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Left note length 3: temp17.
class CustomLookAndFeel_L3Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Left note length 4: temp18.
class CustomLookAndFeel_L4Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Right note length 1: temp21.
class CustomLookAndFeel_R1Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Right note length 2: temp22.
class CustomLookAndFeel_R2Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Right note length 3: temp23.
class CustomLookAndFeel_R3Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Right note length 4: temp24.
class CustomLookAndFeel_R4Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Invisible click areas: they draw nothing in any state, because the artwork under them shows their
// state in another way (the roller's animation, the scope's drawing).

// Stop 1/8 (over the roller).
class CustomLookAndFeel_Stop1_8_Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Stop 1/4 (over the roller).
class CustomLookAndFeel_Stop1_4_Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Stop 1/2 (over the roller).
class CustomLookAndFeel_Stop1_2_Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};

// Distortion mode (over the scope strip).
class CustomLookAndFeel_DistortionMode_Btn : public juce::LookAndFeel_V4
{
public:
    void drawTickBox(juce::Graphics& g, juce::Component& button, float x, float y, float width, float height,
                     bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;
};
