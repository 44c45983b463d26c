// The bulge lenses: the window is placed on a larger canvas, every column and then every row is
// spread over its profile length around the canvas centre, and the window part is cut out.
#include "app/bulge.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/convex_lens.h"
#include "app/lens_tables.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"

BulgeCache screen_bulge_cache;
BulgeCache buffer_bulge_cache;

namespace {

enum class BulgeProfile { sine, squared_semicircle };

void free_image(PixelBuffer& image) {
  if (image != nullptr) pc::mem_free(image);
  image = nullptr;
}

// L = trunc(n x zoom), the product in double precision. False when zoom is not a number or the
// canvas would not fit 16 bits; a negative zoom gives an empty canvas.
bool canvas_size(uint16_t n, float zoom, uint16_t& canvas) {
  const double product = static_cast<double>(n) * static_cast<double>(zoom);
  if (!(product < 65536.0)) return false;
  canvas = product > 0.0 ? static_cast<uint16_t>(static_cast<int32_t>(product)) : uint16_t{0};
  return true;
}

// The canvas rows (or columns) over which canvas column (or row) i is spread.
uint16_t bulge_length(BulgeProfile profile, uint16_t canvas, uint32_t i) {
  const uint32_t k = profile_index(i, canvas);
  return profile == BulgeProfile::sine ? truncated_product(canvas, sine_table[k])
                                       : truncated_square_product(canvas, semicircle_table[k]);
}

// Frees the caller's save image and both canvases and allocates them anew (canvases cleared).
// On a failure the images already freed stay absent and the cache keeps its old size and zoom.
bool reallocate_bulge_images(BulgeCache& cache, PixelBuffer* save_out, uint16_t n, uint16_t canvas,
                             float zoom) {
  free_image(*save_out);
  free_image(cache.canvas_a);
  free_image(cache.canvas_b);
  const uint32_t canvas_bytes = uint32_t{canvas} * canvas;
  cache.canvas_a = static_cast<PixelBuffer>(pc::mem_alloc(canvas_bytes));
  if (cache.canvas_a == nullptr) return false;
  cache.canvas_b = static_cast<PixelBuffer>(pc::mem_alloc(canvas_bytes));
  if (cache.canvas_b == nullptr) return false;
  *save_out = static_cast<PixelBuffer>(pc::mem_alloc(uint32_t{n} * n));
  if (*save_out == nullptr) return false;
  // The passes read canvas parts that no pass of the first call has written.
  std::memset(cache.canvas_a, 0, canvas_bytes);
  std::memset(cache.canvas_b, 0, canvas_bytes);
  cache.half_size = static_cast<uint16_t>(n >> 1);
  cache.half_canvas = static_cast<uint16_t>(canvas >> 1);
  cache.window_origin = static_cast<uint16_t>(cache.half_canvas - cache.half_size);
  cache.window_end = static_cast<uint16_t>(cache.window_origin + n);
  cache.zoom = zoom;
  cache.size = n;
  return true;
}

// Makes the cache fit n and zoom and gives the canvas size. Returns true when there is a bulge to
// draw; false for a zoom below 1 (the cache updated all the same), a failed allocation or a zoom
// that gives no canvas.
bool prepare_bulge(BulgeCache& cache, PixelBuffer* save_out, uint16_t n, float zoom,
                   uint16_t& canvas) {
  assert(save_out != nullptr);
  if (!canvas_size(n, zoom, canvas)) return false;
  if (n != cache.size || zoom != cache.zoom || cache.canvas_a == nullptr ||
      cache.canvas_b == nullptr || *save_out == nullptr) {
    if (!reallocate_bulge_images(cache, save_out, n, canvas, zoom)) return false;
  }
  return canvas >= n;
}

// Column pass, canvas_a -> canvas_b: the n rows of window column i are spread over len canvas
// rows centred on the canvas. The source row moves on by at most one per canvas row, so where
// len < n only the first len rows of the window are shown.
void spread_columns(const BulgeCache& cache, BulgeProfile profile, uint16_t n, uint16_t canvas) {
  const uint32_t last_row = canvas - 1u;
  for (uint32_t i = cache.window_origin; i < cache.window_end; ++i) {
    const uint16_t len = bulge_length(profile, canvas, i);
    if (len == 0) continue;
    const float step = static_cast<float>(n) / static_cast<float>(len);
    const uint32_t top = static_cast<uint16_t>(cache.half_canvas - len / 2);
    uint32_t r = cache.window_origin;
    float sum = 0.0f;
    uint16_t previous = 0;
    for (uint32_t j = 0; j < len; ++j) {
      const uint16_t t = truncated_sum(sum);
      if (t != previous) {
        previous = t;
        if (r < last_row) ++r;
      }
      cache.canvas_b[(top + j) * canvas + i] = cache.canvas_a[r * canvas + i];
      sum = sum + step;
    }
  }
}

// Row pass, canvas_b -> canvas_a: window row i is sampled at o + trunc(sum) and spread over len
// canvas columns centred on the canvas (sampled down where len < n).
void spread_rows(const BulgeCache& cache, BulgeProfile profile, uint16_t n, uint16_t canvas) {
  const uint32_t last_column = canvas - 1u;
  for (uint32_t i = cache.window_origin; i < cache.window_end; ++i) {
    const uint16_t len = bulge_length(profile, canvas, i);
    if (len == 0) continue;
    const float step = static_cast<float>(n) / static_cast<float>(len);
    const uint32_t start = static_cast<uint16_t>(cache.half_canvas - len / 2);
    const uint8_t* in = cache.canvas_b + i * canvas;
    uint8_t* out = cache.canvas_a + i * canvas + start;
    float sum = 0.0f;
    for (uint32_t j = 0; j < len; ++j) {
      const uint32_t column =
          std::min<uint32_t>(cache.window_origin + uint32_t{truncated_sum(sum)}, last_column);
      out[j] = in[column];
      sum = sum + step;
    }
  }
}

// Places the saved block on canvas_a, runs both passes and leaves the masked n x n result as a
// compact image at the start of canvas_b.
void make_bulge(const BulgeCache& cache, BulgeProfile profile, const uint8_t* save, uint16_t n,
                uint16_t canvas) {
  const uint16_t o = cache.window_origin;
  copy_rect_between(cache.canvas_a, save, canvas, canvas, n, n, o, o, 0, 0, n, n);
  spread_columns(cache, profile, n, canvas);
  spread_rows(cache, profile, n, canvas);
  pc::cpu_work(pc::Work::stepped_pixels, 2u * canvas * n);
  copy_rect_between(cache.canvas_b, cache.canvas_a, n, n, canvas, canvas, 0, 0, o, o, n, n);
  apply_circle_mask(cache.canvas_b, n, cache.half_size);
}

}  // namespace

void draw_bulge_on_screen(PixelBuffer* save_out, uint16_t x, uint16_t y, uint16_t size,
                          float zoom) {
  uint16_t canvas = 0;
  if (!prepare_bulge(screen_bulge_cache, save_out, size, zoom, canvas)) return;
  get_screen_rect(*save_out, x, y, size, size);
  make_bulge(screen_bulge_cache, BulgeProfile::sine, *save_out, size, canvas);
  put_screen_rect(screen_bulge_cache.canvas_b, x, y, size, size);
}

void draw_bulge_in_buffer(PixelBuffer buffer, PixelBuffer* save_out, uint16_t x, uint16_t y,
                          uint16_t size, float zoom) {
  uint16_t canvas = 0;
  if (!prepare_bulge(buffer_bulge_cache, save_out, size, zoom, canvas)) return;
  buffer_get_rect(buffer, *save_out, x, y, size, size);
  make_bulge(buffer_bulge_cache, BulgeProfile::squared_semicircle, *save_out, size, canvas);
  buffer_put_rect_transparent(buffer, buffer_bulge_cache.canvas_b, x, y, size, size);
}

void free_bulge_canvases(BulgeCache& cache) {
  free_image(cache.canvas_a);
  free_image(cache.canvas_b);
  cache = BulgeCache{};
}
