// Rectangle transfers between the banked screen, compact images and the large image.
//
// A compact image holds exactly width x height bytes, row after row. The large image has rows of
// graphics_state.buffer_width bytes and graphics_state.buffer_height rows (the loaded picture).
// The memory-image side of every operation keeps to its image (the bounds rule at PixelBuffer in
// display/graphics_state.h). The screen side goes through the 64 KB window, whose bank wraps
// within video memory, so a rectangle off the screen lands in video memory beyond it, never
// outside. The screen operations select banks through select_bank (interrupts may come between
// their steps) and leave current_bank at the last bank they used.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// Copies the screen rectangle with top-left pixel (x, y) into the compact image, splitting rows at
// bank boundaries; selects the first bank also for an empty rectangle.
void get_screen_rect(PixelBuffer image, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
// Copies the compact image to the screen rectangle with top-left pixel (x, y), as get_screen_rect.
void put_screen_rect(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height);
// As put_screen_rect, but the screen pixels inside the hole (screen coordinates) stay untouched
// and their image bytes are skipped; a hole left of x has no effect, one past the right edge is
// cut there.
void put_screen_rect_with_hole(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width,
                               uint16_t height, uint16_t hole_x, uint16_t hole_y,
                               uint16_t hole_width, uint16_t hole_height);
// As put_screen_rect, but image bytes of value 0 leave the screen pixel as it was; pixel by pixel,
// selecting every bank the rectangle passes.
void put_screen_rect_transparent(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width,
                                 uint16_t height);

// Copies the large-image rectangle at (x, y) into the compact image; the part of the rectangle
// outside the large image reads as 0.
void buffer_get_rect(const uint8_t* large_image, PixelBuffer compact_image, uint16_t x, uint16_t y,
                     uint16_t width, uint16_t height);
// Copies the compact image into the large image at (x, y), only the part inside the large image.
void buffer_put_rect(PixelBuffer large_image, const uint8_t* compact_image, uint16_t x, uint16_t y,
                     uint16_t width, uint16_t height);
// As buffer_put_rect, but compact-image bytes of value 0 leave the large image as it was.
void buffer_put_rect_transparent(PixelBuffer large_image, const uint8_t* compact_image, uint16_t x,
                                 uint16_t y, uint16_t width, uint16_t height);

// Shows the width x height part of the large image at (source_x, source_y) on the screen at
// (screen_x, screen_y). Draws nothing when the size exceeds buffer_width or buffer_height; of a
// view that reaches past the image's right or bottom edge only the part inside is drawn (the
// screen keeps its pixels beyond it). Banks as put_screen_rect.
void put_buffer_view(const uint8_t* large_image, uint16_t source_x, uint16_t source_y,
                     uint16_t screen_x, uint16_t screen_y, uint16_t width, uint16_t height);

// Copies a width x height rectangle between two images of the given sizes; copies nothing unless
// the rectangle lies inside both (sums in 32 bits; ending exactly at an edge is inside). The two
// images may be one and the same.
void copy_rect_between(PixelBuffer destination, const uint8_t* source, uint16_t destination_width,
                       uint16_t destination_height, uint16_t source_width, uint16_t source_height,
                       uint16_t destination_x, uint16_t destination_y, uint16_t source_x,
                       uint16_t source_y, uint16_t width, uint16_t height);
