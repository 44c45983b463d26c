// The two bulge lenses of the library (the demo itself draws only the convex lens).
//
// A bulge grows the n x n window on a canvas of L x L, L = trunc(n x zoom), instead of shrinking
// its source: every column and row of the window is spread over a profile length centred on the
// canvas, the window part of the canvas is cut out and masked to a circle. draw_bulge_on_screen
// works on the screen with a sine profile; draw_bulge_in_buffer works in a large image with a
// squared semicircle profile.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// What each bulge routine keeps between calls (zero at program start).
struct BulgeCache {
  uint16_t size = 0;               // n of the last (re)allocation
  float zoom = 0.0f;               // zoom of the last (re)allocation
  uint16_t half_size = 0;          // n >> 1
  uint16_t half_canvas = 0;        // L >> 1
  uint16_t window_origin = 0;      // half_canvas - half_size: the window's place on the canvas
  uint16_t window_end = 0;         // window_origin + n
  PixelBuffer canvas_a = nullptr;  // L x L
  PixelBuffer canvas_b = nullptr;  // L x L
};

extern BulgeCache screen_bulge_cache;  // of draw_bulge_on_screen
extern BulgeCache buffer_bulge_cache;  // of draw_bulge_in_buffer

// Saves the size x size screen block at (x, y) into *save_out and puts the bulge over it
// (opaque: the corners outside the circle appear in colour 0). A zoom below 1 updates the cache
// and draws nothing. On a change of size or zoom the caller's save image is freed and replaced,
// so re-read *save_out after every call.
void draw_bulge_on_screen(PixelBuffer* save_out, uint16_t x, uint16_t y, uint16_t size, float zoom);

// The same in a large image of graphics_state.buffer_width, with colour 0 transparent.
void draw_bulge_in_buffer(PixelBuffer buffer, PixelBuffer* save_out, uint16_t x, uint16_t y,
                          uint16_t size, float zoom);

// Frees the canvases of a bulge routine and returns its cache to the program-start state.
void free_bulge_canvases(BulgeCache& cache);
