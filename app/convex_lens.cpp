// The convex lens: the column walk, the row walk and the circle mask turn the saved block into the
// lens image. They depend only on the size and the zoom, so at a change of either they are run
// once into a source map, and every frame is a gather through it.
#include "app/convex_lens.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/lens_tables.h"
#include "app/lens_walks.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"

LensCache lens_cache;

namespace {

// Up to this size every source offset fits 16 bits, and the lens is a gather through its source
// map. Larger lenses run the passes themselves, which need no map the size of two more images.
constexpr uint16_t MAPPED_SIZE = 256;

void free_image(PixelBuffer& image) {
  if (image != nullptr) pc::mem_free(image);
  image = nullptr;
}

void free_source_map() {
  if (lens_cache.source_map != nullptr) pc::mem_free(lens_cache.source_map);
  lens_cache.source_map = nullptr;
}

// The source map of an n x n lens: n x n offsets into the saved block, then for each row the
// first column the circle keeps and the one past its last.
uint32_t source_map_bytes(uint16_t n) {
  return (uint32_t{n} * n + 2u * n) * static_cast<uint32_t>(sizeof(uint16_t));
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
    lens_cache.source_map = static_cast<uint16_t*>(pc::mem_alloc(source_map_bytes(n)));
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

// Fills the source map: output pixel (i, j) shows the saved block's pixel at map[i * n + j]. The
// column walks give each stretched pixel's offset; each row walk then picks its row's offsets.
// The lens image is cleared, since the gather writes only the columns the circle keeps.
void build_source_map(uint16_t n) {
  uint16_t* map = lens_cache.source_map;
  const uint16_t half = lens_cache.half, span = lens_cache.source_span;
  for (uint32_t column = 0; column < n; ++column) {
    LensColumnWalk walk(column, n, half, span);
    for (uint32_t row = 0; row < n; ++row) {
      map[row * n + column] = static_cast<uint16_t>(walk.next() * n + column);
    }
  }
  uint16_t stretched[MAPPED_SIZE];
  uint16_t* kept = map + uint32_t{n} * n;
  for (uint32_t row = 0; row < n; ++row) {
    uint16_t* offsets = map + row * n;
    std::copy(offsets, offsets + n, stretched);
    LensRowWalk walk(row, n, half, span);
    for (uint32_t column = 0; column < n; ++column) offsets[column] = stretched[walk.next()];
    kept_columns(row, n, half, kept[2 * row], kept[2 * row + 1]);
  }
  std::memset(lens_cache.lens_image, 0, uint32_t{n} * n);
}

// Gathers the pixels of one lens row's kept columns: lens_row[j] = save[offsets[j]].
inline void gather_row(const uint8_t* __restrict save, const uint16_t* __restrict offsets,
                       uint8_t* __restrict lens_row, uint32_t first, uint32_t end) {
#pragma GCC unroll 8
  for (uint32_t j = first; j < end; ++j) lens_row[j] = save[offsets[j]];
}

// out[j] = the lens pixel, or where it is 0 (transparent) the block's own pixel: a select
// without a branch, which the compiler does sixteen bytes at a time.
inline void put_row_over_block(const uint8_t* __restrict lens_row, const uint8_t* __restrict under,
                               uint8_t* __restrict out, uint32_t first, uint32_t end) {
  for (uint32_t j = first; j < end; ++j) {
    const uint8_t pixel = lens_row[j], own = under[j];
    out[j] = static_cast<uint8_t>(pixel | (own & (0u - (pixel == 0))));
  }
}

// One frame of a mapped lens: each row's kept columns are gathered from the saved block into the
// lens image and put over the block's place in the buffer, colour 0 transparent. Where a lens
// pixel is 0 the buffer keeps its own pixel, which is the saved block's, so the row is written
// whole from the two. Only the first `rows` rows and `columns` columns are written: the part of
// the square inside the buffer.
void gather_lens(const uint8_t* save, uint8_t* block_in_buffer, uint32_t stride, uint16_t n, uint32_t columns,
                 uint32_t rows) {
  const uint16_t* map = lens_cache.source_map;
  const uint16_t* kept = map + uint32_t{n} * n;
  uint8_t* lens = lens_cache.lens_image;
  for (uint32_t row = 0; row < rows; ++row) {
    const uint32_t end = std::min<uint32_t>(kept[2 * row + 1], columns);
    const uint32_t first = std::min<uint32_t>(kept[2 * row], end);
    gather_row(save, map + row * n, lens + row * n, first, end);
    put_row_over_block(lens + row * n, save + row * n, block_in_buffer + row * stride, first, end);
  }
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
    if (mapped) build_source_map(size);
  }
  PixelBuffer save = *save_out;
  buffer_get_rect(buffer, save, x, y, size, size);
  if (mapped) {
    // The part of the square inside the buffer; beyond it the lens draws nothing (the bounds
    // rule of PixelBuffer, which buffer_put_rect_transparent keeps for the large lens).
    const uint32_t stride = graphics_state.buffer_width;
    if (x >= stride || y >= graphics_state.buffer_height) return;
    const uint32_t columns = std::min<uint32_t>(size, stride - x);
    const uint32_t rows = std::min<uint32_t>(size, graphics_state.buffer_height - y);
    gather_lens(save, buffer + y * stride + x, stride, size, columns, rows);
  } else {
    run_lens_passes(save, size);
    buffer_put_rect_transparent(buffer, lens_cache.lens_image, x, y, size, size);
  }
}
