// The convex lens: a square window of a picture shown magnified through a glass dome.
//
// The demo's animation loop calls draw_convex_lens once a frame over the picture, then shows the
// picture and puts the saved block back. The work images are kept between calls and re-made only
// when the size or the zoom changes; so is the source map, which makes each frame a gather.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// What draw_convex_lens keeps between calls (zero at program start).
struct LensCache {
  uint16_t size = 0;                    // n of the last (re)allocation
  float zoom = 0.0f;                    // zoom of the last (re)allocation
  uint16_t half = 0;                    // n >> 1
  uint16_t source_span = 0;             // trunc(n / zoom): source rows shown by the centre column
  PixelBuffer stretch_image = nullptr;  // n x n, after the column pass (lenses above 1024 only)
  PixelBuffer lens_image = nullptr;     // n x n, after the row pass and the circle mask
  // Up to 1024 pixels: which pixel of the saved block each lens pixel shows (see lens_gather.h),
  // made at a change of size or zoom, in place of the stretched image.
  uint8_t* source_map = nullptr;
};

extern LensCache lens_cache;

// Saves the size x size block at (x, y) of the buffer (a large image of
// graphics_state.buffer_width) into *save_out and draws the lens over it, colour 0 transparent.
// On a change of size or zoom the caller's save image is freed and replaced, so the caller must
// re-read *save_out after every call. Does nothing for a zoom below 1, and nothing when an image
// cannot be allocated (the next call tries again). A square that reaches past the buffer is
// clipped to it: the lens reads 0 (transparent) beyond the buffer and draws only inside it.
void draw_convex_lens(PixelBuffer buffer, PixelBuffer* save_out, uint16_t x, uint16_t y,
                      uint16_t size, float zoom);

// Clears the corners of an n x n image outside the circle of radius half: row i keeps the
// columns half - w .. half + w - 1, w = trunc(half x semicircle). Shared by all lens routines.
void apply_circle_mask(PixelBuffer image, uint16_t n, uint16_t half);

// Frees the work images of every lens routine and returns their caches to the program-start
// state (called at program end; the caller frees its own save images).
void free_lens_work_images();
