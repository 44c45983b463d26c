// Straight lines and cubic Bezier curves, on the screen and in the large image.
//
// On the screen every pixel goes through put_pixel (the bank rule of display/screen.h; nothing is
// clipped, the caller keeps the figure on the screen). In a large image every pixel goes through
// buffer_put_pixel, so a figure reaching past the image draws only its part inside it.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// A line from (x1, y1) to (x2, y2), both ends included, drawn with put_pixel; either direction
// gives the same pixels.
void draw_line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
// The same in a large image (rows of buffer_width bytes), with buffer_put_pixel.
void buffer_draw_line(PixelBuffer buffer, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                      uint8_t colour);

// The cubic Bezier curve P0..P3 in graphics_state.colour, as line pieces; depth is the
// subdivision level to start from (0 gives 16 pieces, 4 or more a single line), drawn with
// draw_line. Midpoints are taken in 16 bits, truncated.
void draw_bezier(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                 uint16_t x3, uint16_t y3, uint8_t depth);
// The same in a large image, in graphics_state.colour, with buffer_draw_line.
void buffer_draw_bezier(PixelBuffer buffer, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                        uint16_t x2, uint16_t y2, uint16_t x3, uint16_t y3, uint8_t depth);
