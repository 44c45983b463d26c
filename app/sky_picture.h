// The exit dialog's built-in texture, a cloudy sky, and the palette it is shown with.
#pragma once

#include <cstdint>

#include "display/palette.h"

constexpr uint16_t SKY_PICTURE_WIDTH = 640;
constexpr uint16_t SKY_PICTURE_HEIGHT = 480;

// First and last palette entry of the sky's colours; the picture uses no other entries.
constexpr uint8_t SKY_RAMP_FIRST = 240;
constexpr uint8_t SKY_RAMP_LAST = 254;

// 640 x 480 bytes, row-major: a blue sky with white clouds in entries 240..254. Drawn at build
// time by tools/make_sky_picture.cpp.
extern const uint8_t sky_picture[SKY_PICTURE_WIDTH * SKY_PICTURE_HEIGHT];

// The colours of the dialog: the sky ramp in 240..254, and the entries its text and bevelled
// frames are drawn in (11 text, 19 and 20 light bevels, 22 face, 23 dark bevel and shadow).
// The other entries hold the standard VGA colours so that anything drawn over the dialog
// (the mouse pointer) keeps its look.
extern const Palette sky_palette;
