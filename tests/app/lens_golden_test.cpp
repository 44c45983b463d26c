// Golden images of the lens routines, kept as hashes: any change in the order or the rounding
// of the float steps changes them. This file is also built on its own at -O0 and at -O2 (see
// lens_reproducibility.cmake), so the images must agree between debug and optimised code.
#include <gtest/gtest.h>

#include <vector>

#include "app/bulge.h"
#include "app/convex_lens.h"
#include "tests/app/lens_fixture.h"

namespace {

using lens_test::image_hash;
using lens_test::LENS_X;
using lens_test::LENS_Y;
using lens_test::LensTest;

struct Golden {
  uint16_t size;
  float zoom;
  uint64_t hash;
};

TEST_F(LensTest, ConvexLensImagesMatchTheirGoldenHashes) {
  const Golden cases[] = {
      {150, 1.5f, 0x7ec1c70047f420f7ull},  // the demo's lens
      {151, 1.7f, 0x2b48ed6648d962abull},
      {64, 1.3f, 0xfa448ad20f56b831ull},
      {37, 1.0f, 0xa2a75bbc8656b2e6ull},
  };
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.size);
    fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(x, y); });
    draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, c.size, c.zoom);
    EXPECT_EQ(image_hash(lens_cache.lens_image, uint32_t{c.size} * c.size), c.hash);
  }
}

// A lens above 2048 pixels walks its passes with bound checks: the same image all the same.
TEST_F(LensTest, LargeConvexLensMatchesItsGoldenHash) {
  constexpr uint16_t N = 2100;
  std::vector<uint8_t> large(uint32_t{N} * N);
  for (uint32_t y = 0; y < N; ++y) {
    for (uint32_t x = 0; x < N; ++x) large[y * N + x] = lens_test::pattern_pixel(x, y);
  }
  graphics_state.buffer_width = N;
  graphics_state.buffer_height = N;
  draw_convex_lens(large.data(), &save, 0, 0, N, 1.0f);
  ASSERT_NE(lens_cache.lens_image, nullptr);
  EXPECT_EQ(image_hash(lens_cache.lens_image, uint32_t{N} * N), 0x1405cfa64c8c5e9dull);
}

// Two calls, so that the second one also reads what the first left on the canvases.
TEST_F(LensTest, BulgeInBufferImagesMatchTheirGoldenHashes) {
  const struct {
    uint16_t size;
    float zoom;
    uint64_t first, second;
  } cases[] = {
      {150, 1.5f, 0xfe60665188184794ull, 0xd76b721a05f4fe0bull},
      {101, 2.3f, 0x66ec7777d4047156ull, 0x664a3096972165deull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(x, y); });
    draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, c.size, c.zoom);
    const uint32_t bytes = uint32_t{c.size} * c.size;
    EXPECT_EQ(image_hash(buffer_bulge_cache.canvas_b, bytes), c.first);
    fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(y, x); });
    draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, c.size, c.zoom);
    EXPECT_EQ(image_hash(buffer_bulge_cache.canvas_b, bytes), c.second);
  }
}

}  // namespace
