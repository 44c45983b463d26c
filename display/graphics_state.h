// The one global drawing state that every drawing operation reads, and the memory-image type.
#pragma once

#include <cstdint>

using AdapterId = uint8_t;

constexpr AdapterId ADAPTER_ET4000 = 0;
constexpr AdapterId ADAPTER_ET3000 = 1;
constexpr AdapterId ADAPTER_CIRRUS = 2;
constexpr AdapterId ADAPTER_PARADISE = 3;
constexpr AdapterId ADAPTER_AHEAD = 4;
constexpr AdapterId ADAPTER_TRIDENT = 5;
constexpr AdapterId ADAPTER_GENOA = 6;
constexpr AdapterId ADAPTER_POACH = 7;
constexpr AdapterId ADAPTER_ATI = 8;
constexpr AdapterId ADAPTER_VESA = 9;
constexpr AdapterId ADAPTER_NONE = 255;

// The adapter's bank-select routine: makes the window address video memory 65536*b onwards.
using BankRoutine = void (*)(uint8_t bank);

struct GraphicsState {
  uint16_t mode = 0;
  AdapterId adapter = ADAPTER_NONE;
  uint8_t current_bank = 0;
  uint8_t colour = 1;
  uint8_t face_colour = 22;
  uint8_t bevel_left_colour = 19;
  uint8_t bevel_top_colour = 20;
  uint8_t bevel_right_colour = 23;
  uint8_t bevel_bottom_colour = 23;
  uint16_t screen_width = 0;
  uint16_t screen_height = 0;
  uint16_t buffer_width = 0;
  uint16_t buffer_height = 0;
  uint8_t bank_count = 0;
  BankRoutine bank_routine = nullptr;
};

// The drawing state of the whole program; the mode setting and the drawing operations keep it.
extern GraphicsState graphics_state;
// Puts graphics_state back to its start values (before any mode was set).
void reset_graphics_state();

// An 8-bit memory image, row-major, without header. Its owner allocates and frees it.
//
// Bounds of memory images, the one rule for every operation on them (in every build type): an
// operation on the large image (rows of buffer_width bytes, buffer_height rows) or on an image of
// sizes it is given reads and writes only inside that image. Pixels, lines, curves, glyphs and
// rectangle puts are clipped to it: the part inside is drawn, the rest is dropped. A rectangle
// read into a compact image (buffer_get_rect) gives 0 for the part outside, which the
// transparent puts leave alone. Coordinates are unsigned, so a rectangle leaves an image only on
// the right or at the bottom; the edge sums are formed in 32 bits, so a corner at 65535 or a
// width whose 16-bit sum wraps is outside, not back at the left. Two operations refuse instead of
// clipping, as they always have: put_buffer_view draws nothing for a view larger than the image,
// and copy_rect_between copies nothing unless the rectangle lies inside both images.
using PixelBuffer = uint8_t*;
