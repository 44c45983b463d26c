// Straight lines and cubic Bezier curves, on the screen and in the large image.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// A line from (x1, y1) to (x2, y2), both ends included, drawn with put_pixel.
void draw_line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
// The same in a PixelBuffer of row length buffer_width, with buffer_put_pixel.
void buffer_draw_line(PixelBuffer buffer, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                      uint8_t colour);

// The cubic Bezier curve P0..P3 in graphics_state.colour, as line pieces; depth is the
// subdivision level to start from (0 gives 16 pieces, 4 or more a single line).
void draw_bezier(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                 uint16_t x3, uint16_t y3, uint8_t depth);
void buffer_draw_bezier(PixelBuffer buffer, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                        uint16_t x2, uint16_t y2, uint16_t x3, uint16_t y3, uint8_t depth);
