// Plain frames, frame faces, and raised and sunken bevelled frames with mitred corners.
#include "raster/frames.h"

#include "display/screen.h"
#include "raster/lines_curves.h"

namespace {

uint16_t add(uint32_t a, uint32_t b) { return static_cast<uint16_t>(a + b); }
uint16_t sub(uint32_t a, uint32_t b) { return static_cast<uint16_t>(a - b); }

// The thickness the bands are drawn with: bands that would overlap across the frame's width
// shrink to one pixel (the height is not compared).
uint32_t band_thickness(uint16_t width, uint8_t thickness) {
  return 2u * thickness > width ? 1u : thickness;
}

struct BevelColours {
  uint8_t bottom, left, top, right;
};

// Draws the four bands in an order that mitres the corners: the bottom band as one rectangle,
// then the left band column by column (each ending a row higher), the top band row by row (each
// starting a column further right) and the right band, each drawn over the earlier ones.
void draw_bevel(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness,
                const BevelColours& colours) {
  const uint8_t saved_colour = graphics_state.colour;
  const uint32_t t = band_thickness(width, thickness);
  graphics_state.colour = colours.bottom;
  fill_screen_rect(x, sub(add(y, height), t), width, static_cast<uint16_t>(t));
  for (uint32_t j = 0; j < t; ++j) {
    draw_line(add(x, j), sub(add(y, height), 1 + j), add(x, j), y, colours.left);
  }
  for (uint32_t j = 0; j < t; ++j) {
    draw_line(add(x, j), add(y, j), sub(add(x, width), 1), add(y, j), colours.top);
  }
  for (uint32_t j = t; j >= 1; --j) {
    draw_line(sub(add(x, width), j), add(y, j), sub(add(x, width), j), sub(add(y, height), j),
              colours.right);
  }
  graphics_state.colour = saved_colour;
}

}  // namespace

void draw_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness) {
  fill_screen_rect(x, y, width, thickness);
  fill_screen_rect(x, y, thickness, height);
  fill_screen_rect(x, sub(add(y, height), thickness), width, thickness);
  fill_screen_rect(sub(add(x, width), thickness), y, thickness, height);
}

// A frame whose bands leave no inside (a width or height below twice the thickness) has no face
// to fill: without this the inner size would wrap round to nearly 65536 and fill the whole screen.
void fill_frame_face(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness) {
  const uint32_t t = band_thickness(width, thickness);
  if (width < 2 * t || height < 2 * t) return;
  const uint8_t saved_colour = graphics_state.colour;
  graphics_state.colour = graphics_state.face_colour;
  fill_screen_rect(add(x, t), add(y, t), sub(width, 2 * t), sub(height, 2 * t));
  graphics_state.colour = saved_colour;
}

void draw_raised_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness) {
  draw_bevel(x, y, width, height, thickness,
             {graphics_state.bevel_bottom_colour, graphics_state.bevel_left_colour,
              graphics_state.bevel_top_colour, graphics_state.bevel_right_colour});
}

// The sunken frame swaps the lit and the shaded sides.
void draw_sunken_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness) {
  draw_bevel(x, y, width, height, thickness,
             {graphics_state.bevel_top_colour, graphics_state.bevel_right_colour,
              graphics_state.bevel_bottom_colour, graphics_state.bevel_left_colour});
}
