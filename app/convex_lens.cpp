// The convex lens: three separable passes over the saved block (stretch the columns, stretch the
// rows, clear the corners), each walking its source with a running float sum.
#include "app/convex_lens.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/lens_tables.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"

LensCache lens_cache;

namespace {

void free_image(PixelBuffer& image) {
  if (image != nullptr) pc::mem_free(image);
  image = nullptr;
}

// Source rows (or columns) that row or column i of the lens shows: fewer towards the rim.
uint16_t lens_length(uint32_t i, uint16_t n) {
  return truncated_product(lens_cache.source_span, semicircle_table[profile_index(i, n)]);
}

// Frees the three images and allocates them anew for an n x n lens. On a failure the images
// already freed stay absent (null) and the cache keeps its old size and zoom, so a later call
// allocates again. Returns false on a failure.
bool reallocate_lens_images(PixelBuffer* save_out, uint16_t n, float zoom) {
  free_image(*save_out);
  free_image(lens_cache.lens_image);
  free_image(lens_cache.stretch_image);
  const uint32_t bytes = uint32_t{n} * n;
  lens_cache.lens_image = static_cast<PixelBuffer>(pc::mem_alloc(bytes));
  if (lens_cache.lens_image == nullptr) return false;
  lens_cache.stretch_image = static_cast<PixelBuffer>(pc::mem_alloc(bytes));
  if (lens_cache.stretch_image == nullptr) return false;
  *save_out = static_cast<PixelBuffer>(pc::mem_alloc(bytes));
  if (*save_out == nullptr) return false;
  lens_cache.half = static_cast<uint16_t>(n >> 1);
  lens_cache.source_span = static_cast<uint16_t>(
      static_cast<int32_t>(static_cast<double>(n) / static_cast<double>(zoom)));
  lens_cache.zoom = zoom;
  lens_cache.size = n;
  return true;
}

// Columns (or rows) whose running sums advance side by side, as the lanes of loops of fixed
// length: the float additions of different lanes do not wait on each other, the compiler can do
// several lanes with one instruction, and each pass writes its output in row order.
constexpr uint32_t LANES = 16;

// Copies the pixels at the lanes' offsets to out[0], out[stride], ... : with a full group the
// loop has a fixed length and is unrolled.
inline void gather_lanes(const uint8_t* in, const uint32_t* offset, uint8_t* out, uint32_t stride,
                         uint32_t count) {
  if (count == LANES) {
#pragma GCC unroll 16
    for (uint32_t q = 0; q < LANES; ++q) out[q * stride] = in[offset[q]];
  } else {
    for (uint32_t q = 0; q < count; ++q) out[q * stride] = in[offset[q]];
  }
}

// Up to this size the passes need no bound checks. n - 1 rounded additions make a sum larger than
// its exact value by a factor below 1 + n 2^-24: by less than len / (4 n) in the column pass and
// less than 1/4 pixel in the row pass, while the exact sums stay len / n and at least 1/2 pixel
// short of the image's edge. Larger sizes (some at zoom 1 would step past it) walk with checks.
constexpr uint16_t UNGUARDED_SIZE = 2048;

// Column pass: column i shows its len source rows from half - len / 2 downwards, spread over all
// n rows. The source row moves on by one whenever the integer part of the running sum changes
// (compared in 32 bits, the same as in 16 since the sum stays below n).
template <bool guarded>
void stretch_columns(const uint8_t* block, uint8_t* stretch, uint16_t n) {
  for (uint32_t first = 0; first < n; first += LANES) {
    const uint32_t count = std::min<uint32_t>(LANES, n - first);
    alignas(16) float sum[LANES];
    alignas(16) float step[LANES];
    alignas(16) int32_t previous[LANES];
    alignas(16) uint32_t offset[LANES];  // of the source pixel in the block
    alignas(16) uint32_t last[LANES];    // of the column's pixel in the block's last row
    for (uint32_t q = 0; q < LANES; ++q) {
      // Lanes past the last column idle on column first with a step of 0.
      const uint32_t i = q < count ? first + q : first;
      const uint16_t len = q < count ? lens_length(i, n) : uint16_t{0};
      sum[q] = 0.0f;
      step[q] = static_cast<float>(len) / static_cast<float>(n);
      previous[q] = 0;
      offset[q] = static_cast<uint16_t>(lens_cache.half - len / 2) * uint32_t{n} + i;
      last[q] = (n - 1u) * n + i;
    }
    for (uint32_t j = 0; j < n; ++j) {
      for (uint32_t q = 0; q < LANES; ++q) {
        const int32_t t = static_cast<int32_t>(sum[q]);
        const uint32_t moves =
            static_cast<uint32_t>(t != previous[q] && (!guarded || offset[q] < last[q]));
        offset[q] += n & (0u - moves);
        previous[q] = t;
        sum[q] = sum[q] + step[q];
      }
      gather_lanes(block, offset, stretch + j * n + first, 1, count);
    }
  }
}

// Row pass: row i shows its len columns of the stretched image from half - len / 2 onwards,
// spread over all n columns. Unlike the column pass, the sum starts at the first column itself,
// which rounds slightly differently.
template <bool guarded>
void stretch_rows(const uint8_t* stretch, uint8_t* lens, uint16_t n) {
  const uint32_t last_column = n - 1u;
  for (uint32_t first = 0; first < n; first += LANES) {
    const uint32_t count = std::min<uint32_t>(LANES, n - first);
    alignas(16) float position[LANES];
    alignas(16) float step[LANES];
    alignas(16) uint32_t row_start[LANES];  // of the lane's row in the group's rows
    alignas(16) uint32_t offset[LANES];     // of the source pixel in the group's rows
    for (uint32_t q = 0; q < LANES; ++q) {
      const uint16_t len = q < count ? lens_length(first + q, n) : uint16_t{0};
      position[q] = static_cast<float>(static_cast<uint16_t>(lens_cache.half - len / 2));
      step[q] = static_cast<float>(len) / static_cast<float>(n);
      row_start[q] = q < count ? q * n : 0;
    }
    const uint8_t* in = stretch + first * n;
    uint8_t* out = lens + first * n;
    for (uint32_t j = 0; j < n; ++j) {
      for (uint32_t q = 0; q < LANES; ++q) {
        const uint32_t column = static_cast<uint32_t>(static_cast<int32_t>(position[q]));
        offset[q] = row_start[q] + (guarded ? std::min(column, last_column) : column);
        position[q] = position[q] + step[q];
      }
      gather_lanes(in, offset, out + j, n, count);
    }
  }
}

}  // namespace

void apply_circle_mask(PixelBuffer image, uint16_t n, uint16_t half) {
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t w = truncated_product(half, semicircle_table[profile_index(i, n)]);
    uint8_t* row = image + i * n;
    const uint16_t kept_first = static_cast<uint16_t>(half - w);
    const uint16_t kept_end = static_cast<uint16_t>(half + w);
    pc::mem_set(row, 0, kept_first);
    pc::mem_set(row + kept_end, 0, n - kept_end);
  }
}

void draw_convex_lens(PixelBuffer buffer, PixelBuffer* save_out, uint16_t x, uint16_t y,
                      uint16_t size, float zoom) {
  assert(save_out != nullptr);
  // A zoom below 1 (or not a number) would shrink the picture: no lens.
  if (!(zoom >= 1.0f)) return;
  // The images are re-made on a change of size or zoom, and whenever one of them is missing
  // (a failed allocation before, or a caller that dropped its save image).
  if (size != lens_cache.size || zoom != lens_cache.zoom || lens_cache.lens_image == nullptr ||
      lens_cache.stretch_image == nullptr || *save_out == nullptr) {
    if (!reallocate_lens_images(save_out, size, zoom)) return;
  }
  PixelBuffer save = *save_out;
  buffer_get_rect(buffer, save, x, y, size, size);
  if (size <= UNGUARDED_SIZE) {
    stretch_columns<false>(save, lens_cache.stretch_image, size);
    stretch_rows<false>(lens_cache.stretch_image, lens_cache.lens_image, size);
  } else {
    stretch_columns<true>(save, lens_cache.stretch_image, size);
    stretch_rows<true>(lens_cache.stretch_image, lens_cache.lens_image, size);
  }
  pc::cpu_work(pc::Work::stepped_pixels, 2u * size * size);
  apply_circle_mask(lens_cache.lens_image, size, lens_cache.half);
  buffer_put_rect_transparent(buffer, lens_cache.lens_image, x, y, size, size);
}
