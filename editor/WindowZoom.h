#pragma once

#include <array>

// The window's zoom, which the user chooses from the window's menu and keeps: in percent of the 960 x 512
// window, kept in the user's settings file (as windowZoom), so that every new window opens at it.
namespace korvo
{
constexpr std::array<int, 4> kWindowZooms { 100, 125, 150, 200 };

// The zoom in the user's settings; 100 when there is none or it is not one of the choices.
int savedWindowZoom();

// Keeps a zoom (one of the choices) in the user's settings, beside whatever else they hold; false when
// the file cannot be written, or cannot be read as settings (then it is left untouched).
bool saveWindowZoom(int percent);
} // namespace korvo
