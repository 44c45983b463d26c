// The glyph primitive: one glyph of a one-bit glyph block, drawn in the current colour on the
// screen or into a memory image. Set bits write a pixel, clear bits leave the target as it is.
//
// Glyph g of a block of width x height glyphs starts (width/8)*height*g bytes in; byte offsets
// within a block are 16-bit, so a block holds at most 64 KB. Pixels that would fall outside the
// screen (or outside the image's buffer_width x buffer_height) are dropped.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// Draws with put_pixel, so each pixel's video bank is selected as needed.
void draw_glyph(const uint8_t* data, uint16_t x, uint16_t y, uint16_t glyph, uint8_t width,
                uint8_t height);
// Draws into an image whose rows are graphics_state.buffer_width bytes long.
void draw_glyph_in_buffer(PixelBuffer buffer, const uint8_t* data, uint16_t x, uint16_t y,
                          uint16_t glyph, uint8_t width, uint8_t height);
// Draws up to MAX_OVERLAID_GLYPHS glyphs of one block over one another at (x, y) of the image, as
// draw_glyph_in_buffer of each in turn would; syllables are drawn into images this way. A count
// above MAX_OVERLAID_GLYPHS draws the first three; 0 or a null block draws nothing.
constexpr int MAX_OVERLAID_GLYPHS = 3;
void draw_overlaid_glyphs_in_buffer(PixelBuffer buffer, const uint8_t* data, uint16_t x, uint16_t y,
                                    const uint16_t* glyphs, int count, uint8_t width, uint8_t height);
