#pragma once

#include <array>

// Where everything sits in the 960 x 512 window: the one geometry that the artwork generator draws
// around and the editor places its controls at, so a control at its bounds lands exactly on the picture
// made for it. Plain constants, so the parameter table can name each control's place at compile time.
namespace korvo::layout
{
struct Box
{
    int x, y, width, height;

    constexpr int getX() const { return x; }
    constexpr int getY() const { return y; }
    constexpr int getWidth() const { return width; }
    constexpr int getHeight() const { return height; }
    constexpr int getRight() const { return x + width; }
    constexpr int getBottom() const { return y + height; }
    constexpr bool operator==(const Box& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    constexpr bool operator!=(const Box& other) const { return !(*this == other); }
};

inline constexpr Box window { 0, 0, 960, 512 };

// Top band: mechanical artwork, the roller, the master enable button and the logo.
inline constexpr Box band { 0, 0, 960, 83 };
inline constexpr Box enableButton { 22, 18, 44, 44 };
inline constexpr Box roller { 84, 0, 405, 83 };
// The three invisible stop buttons split the roller into 1/8, 1/4 and 1/2 areas, left to right.
inline constexpr std::array<Box, 3> stopButtons { Box { 84, 0, 140, 83 }, Box { 224, 0, 142, 83 },
                                                  Box { 366, 0, 123, 83 } };
inline constexpr Box logo { 730, 2, 206, 83 };
inline constexpr Box notificationBadge { 930, 6, 24, 24 };

// The three panels below the band, and the scope housing under the red and blue ones. The invisible
// distortion-mode button covers the scope strip, so a click on the scope switches the mode.
inline constexpr Box redPanel { 8, 88, 293, 322 };
inline constexpr Box bluePanel { 316, 88, 295, 322 };
inline constexpr Box greenPanel { 626, 88, 326, 420 };
inline constexpr Box scopeHousing { 8, 418, 603, 89 };
inline constexpr Box scopeStrip { 60, 430, 506, 60 };
inline constexpr Box distortionModeButton { 58, 425, 510, 69 };

// Panel on/off buttons (60 x 48 faces) and the vertical sliders (as wide as the fader cap), red, blue
// and green.
inline constexpr std::array<Box, 3> panelOnButtons { Box { 29, 112, 60, 48 }, Box { 340, 112, 60, 48 },
                                                     Box { 650, 112, 60, 48 } };
inline constexpr std::array<Box, 3> sliders { Box { 111, 105, 78, 290 }, Box { 421, 105, 78, 290 },
                                              Box { 774, 105, 78, 290 } };

// The fader cap: 78 x 55 with its body in rows 6 to 47; the slider keeps its top edge between 10
// and 220 pixels below the slider's top. The groove is as wide as the cap's centre channel.
inline constexpr int capWidth = 78;
inline constexpr int capHeight = 55;
inline constexpr int capBodyTop = 6;
inline constexpr int capBodyBottom = 47;
inline constexpr int capChannelLeft = 31;
inline constexpr int capChannelRight = 46;
inline constexpr int capTravelTop = 10;
inline constexpr int capTravelBottom = 220;

// The blue panel's delay-link buttons.
inline constexpr Box highPassLinkButton { 548, 156, 40, 39 };
inline constexpr Box lowPassLinkButton { 548, 296, 40, 39 };

// The green panel's reverse button and its block of cells.
inline constexpr Box reverseButton { 654, 336, 50, 45 };
inline constexpr Box halfButton { 636, 415, 48, 40 };
inline constexpr Box doubleButton { 636, 457, 48, 40 };
inline constexpr Box linkButton { 692, 435, 48, 40 };
inline constexpr std::array<Box, 4> leftNoteButtons { Box { 742, 415, 48, 40 }, Box { 792, 415, 48, 40 },
                                                      Box { 842, 415, 48, 40 }, Box { 892, 415, 48, 40 } };
inline constexpr std::array<Box, 4> rightNoteButtons { Box { 742, 457, 48, 40 }, Box { 792, 457, 48, 40 },
                                                       Box { 842, 457, 48, 40 }, Box { 892, 457, 48, 40 } };
} // namespace korvo::layout
