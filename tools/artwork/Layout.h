#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything sits in the 960 x 512 window. The control bounds are the editor's; the artwork is
// drawn around them (seats, recesses, grooves, cells), so a control placed at its bounds lands exactly
// on the picture made for it.
namespace korvo::art::layout
{
using Box = juce::Rectangle<int>;

inline const Box window { 0, 0, 960, 512 };

// Top band: mechanical artwork, the roller, the master enable button and the logo.
inline const Box band { 0, 0, 960, 83 };
inline const Box enableButton { 22, 18, 44, 44 };
inline const Box roller { 84, 0, 405, 83 };
// The three invisible stop buttons split the roller into 1/8, 1/4 and 1/2 areas, left to right.
inline const std::array<int, 3> stopAreaWidths { 140, 142, 123 };
inline const Box logo { 730, 2, 206, 83 };

// The three panels below the band, and the scope housing under the red and blue ones.
inline const Box redPanel { 8, 88, 293, 322 };
inline const Box bluePanel { 316, 88, 295, 322 };
inline const Box greenPanel { 626, 88, 326, 420 };
inline const Box scopeHousing { 8, 418, 603, 89 };
inline const Box scopeStrip { 60, 430, 506, 60 };

// Panel on/off buttons (60 x 48 faces) and the vertical sliders (as wide as the fader cap).
inline const std::array<Box, 3> panelOnButtons { Box { 29, 112, 60, 48 }, Box { 340, 112, 60, 48 },
                                                 Box { 650, 112, 60, 48 } };
inline const std::array<Box, 3> sliders { Box { 111, 105, 78, 290 }, Box { 421, 105, 78, 290 },
                                          Box { 774, 105, 78, 290 } };

// The fader cap: 78 x 55 with its body in rows 6 to 47; the slider keeps its top edge between 10
// and 220 pixels below the slider's top. The groove is as wide as the cap's centre channel.
constexpr int capWidth = 78;
constexpr int capHeight = 55;
constexpr int capBodyTop = 6;
constexpr int capBodyBottom = 47;
constexpr int capChannelLeft = 31;
constexpr int capChannelRight = 46;
constexpr int capTravelTop = 10;
constexpr int capTravelBottom = 220;

// The blue panel's delay-link buttons.
inline const Box highPassLinkButton { 548, 156, 40, 39 };
inline const Box lowPassLinkButton { 548, 296, 40, 39 };

// The green panel's reverse button and its block of cells.
inline const Box reverseButton { 654, 336, 50, 45 };
inline const Box halfButton { 636, 415, 48, 40 };
inline const Box doubleButton { 636, 457, 48, 40 };
inline const Box linkButton { 692, 435, 48, 40 };
inline const std::array<Box, 4> leftNoteButtons { Box { 742, 415, 48, 40 }, Box { 792, 415, 48, 40 },
                                                  Box { 842, 415, 48, 40 }, Box { 892, 415, 48, 40 } };
inline const std::array<Box, 4> rightNoteButtons { Box { 742, 457, 48, 40 }, Box { 792, 457, 48, 40 },
                                                   Box { 842, 457, 48, 40 }, Box { 892, 457, 48, 40 } };
} // namespace korvo::art::layout
