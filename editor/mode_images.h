// The two pictures shown in the input-mode box of the line editor.
#pragma once

#include <cstdint>

constexpr int MODE_IMAGE_WIDTH = 96;
constexpr int MODE_IMAGE_HEIGHT = 16;

// A 96 x 16 image in rows of 96 bytes; each byte a palette index, 0 transparent. The label
// colours are the standard VGA ones (14 yellow, 15 white, 8 dark grey for the shadow), which
// `sky_palette` keeps as well, so the box reads the same in either palette.
struct ModeImage {
  uint8_t pixels[MODE_IMAGE_WIDTH * MODE_IMAGE_HEIGHT];
};
static_assert(sizeof(ModeImage) == 1536);

// Shown while `hangul_input` is set: a Hangul label, then "Korean".
extern const ModeImage hangul_mode_image;
// Shown otherwise: "English", then a Hangul label.
extern const ModeImage english_mode_image;
