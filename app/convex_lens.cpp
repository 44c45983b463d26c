// The convex lens: the column walk, the row walk and the circle mask turn the saved block into the
// lens image. They depend only on the size and the zoom, so at a change of either they are run
// once into a source map, and every frame is a gather through it.
#include "app/convex_lens.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/lens_gather.h"
#include "app/lens_tables.h"
#include "app/lens_walks.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"

LensCache lens_cache;

namespace {

// Up to this size the lens is a gather through its source map. Larger lenses run the passes
// themselves, which need no map the size of several images.
constexpr uint16_t MAPPED_SIZE = GATHER_MAX_SIZE;

void free_image(PixelBuffer& image) {
  if (image != nullptr) pc::mem_free(image);
  image = nullptr;
}

void free_source_map() {
  if (lens_cache.source_map != nullptr) pc::mem_free(lens_cache.source_map);
  lens_cache.source_map = nullptr;
}

// Frees the three images and allocates them anew for an n x n lens: the lens image, then the
// source map (for a large lens, the stretched image), then the save image. On a failure the
// images already freed stay absent (null) and the cache keeps its old size and zoom, so a later
// call allocates again. Returns false on a failure.
bool reallocate_lens_images(PixelBuffer* save_out, uint16_t n, float zoom) {
  free_image(*save_out);
  free_image(lens_cache.lens_image);
  free_image(lens_cache.stretch_image);
  free_source_map();
  const uint32_t bytes = uint32_t{n} * n;
  lens_cache.lens_image = static_cast<PixelBuffer>(pc::mem_alloc(bytes));
  if (lens_cache.lens_image == nullptr) return false;
  if (n <= MAPPED_SIZE) {
    lens_cache.source_map = static_cast<uint8_t*>(pc::mem_alloc(lens_source_map_bytes(n)));
    if (lens_cache.source_map == nullptr) return false;
  } else {
    lens_cache.stretch_image = static_cast<PixelBuffer>(pc::mem_alloc(bytes));
    if (lens_cache.stretch_image == nullptr) return false;
  }
  *save_out = static_cast<PixelBuffer>(pc::mem_alloc(bytes));
  if (*save_out == nullptr) return false;
  lens_cache.half = static_cast<uint16_t>(n >> 1);
  lens_cache.source_span = static_cast<uint16_t>(
      static_cast<int32_t>(static_cast<double>(n) / static_cast<double>(zoom)));
  lens_cache.zoom = zoom;
  lens_cache.size = n;
  return true;
}

// Columns half - w .. half + w - 1 of row i, w = trunc(half x semicircle): what the circle keeps.
void kept_columns(uint32_t i, uint16_t n, uint16_t half, uint16_t& first, uint16_t& end) {
  const uint16_t w = truncated_product(half, semicircle_table[profile_index(i, n)]);
  first = static_cast<uint16_t>(half - w);
  end = static_cast<uint16_t>(half + w);
}

// A large lens, pass by pass: the column pass into the stretched image, the row pass into the
// lens image, the circle mask.
void run_lens_passes(const uint8_t* save, uint16_t n) {
  const uint16_t half = lens_cache.half, span = lens_cache.source_span;
  uint8_t* stretch = lens_cache.stretch_image;
  uint8_t* lens = lens_cache.lens_image;
  for (uint32_t column = 0; column < n; ++column) {
    LensColumnWalk walk(column, n, half, span);
    for (uint32_t row = 0; row < n; ++row) stretch[row * n + column] = save[walk.next() * n + column];
  }
  for (uint32_t row = 0; row < n; ++row) {
    LensRowWalk walk(row, n, half, span);
    for (uint32_t column = 0; column < n; ++column) lens[row * n + column] = stretch[row * n + walk.next()];
  }
  apply_circle_mask(lens, n, half);
}

}  // namespace

void apply_circle_mask(PixelBuffer image, uint16_t n, uint16_t half) {
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t* row = image + i * n;
    uint16_t kept_first = 0, kept_end = 0;
    kept_columns(i, n, half, kept_first, kept_end);
    std::memset(row, 0, kept_first);
    std::memset(row + kept_end, 0, n - kept_end);
  }
}

void draw_convex_lens(PixelBuffer buffer, PixelBuffer* save_out, uint16_t x, uint16_t y,
                      uint16_t size, float zoom) {
  assert(save_out != nullptr);
  // A zoom below 1 (or not a number) would shrink the picture: no lens.
  if (!(zoom >= 1.0f)) return;
  // The images are re-made on a change of size or zoom, and whenever one of them is missing
  // (a failed allocation before, or a caller that dropped its save image).
  const bool mapped = size <= MAPPED_SIZE;
  if (size != lens_cache.size || zoom != lens_cache.zoom || lens_cache.lens_image == nullptr ||
      (mapped ? lens_cache.source_map == nullptr : lens_cache.stretch_image == nullptr) ||
      *save_out == nullptr) {
    if (!reallocate_lens_images(save_out, size, zoom)) return;
    if (mapped) {
      build_lens_source_map(lens_cache.source_map, lens_cache.lens_image, size, lens_cache.half,
                            lens_cache.source_span);
    }
  }
  PixelBuffer save = *save_out;
  buffer_get_rect(buffer, save, x, y, size, size);
  // The processor's time for the lens as the passes make it, whichever way it is computed here:
  // two stepped passes over the square, then the masked copy into the buffer.
  pc::cpu_work(pc::Work::stepped_pixels, 2u * size * size);
  if (mapped) {
    pc::cpu_work(pc::Work::masked_pixels, uint32_t{size} * size);
    // The part of the square inside the buffer; beyond it the lens draws nothing (the bounds
    // rule of PixelBuffer, which buffer_put_rect_transparent keeps for the large lens).
    const uint32_t stride = graphics_state.buffer_width;
    if (x >= stride || y >= graphics_state.buffer_height) return;
    const uint32_t columns = std::min<uint32_t>(size, stride - x);
    const uint32_t rows = std::min<uint32_t>(size, graphics_state.buffer_height - y);
    gather_lens(lens_cache.source_map, save, lens_cache.lens_image, buffer + y * stride + x, stride,
                size, columns, rows);
  } else {
    run_lens_passes(save, size);
    buffer_put_rect_transparent(buffer, lens_cache.lens_image, x, y, size, size);
  }
}
