// The bulge lenses: canvas geometry, zoom below 1, their two ways of putting the result, and the
// cache after a failed allocation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/bulge.h"
#include "display/adapter.h"
#include "platform/machine.h"
#include "raster/image_transfer.h"
#include "tests/app/lens_fixture.h"

namespace {

using lens_test::image_hash;
using lens_test::LENS_X;
using lens_test::LENS_Y;
using lens_test::LensTest;
using lens_test::PICTURE_WIDTH;

TEST_F(LensTest, BulgeCanvasAndWindowFollowSizeAndZoom) {
  struct Case {
    uint16_t size;
    float zoom;
    uint16_t canvas;  // L = trunc(size x zoom)
    uint16_t half_canvas, window_origin, window_end;
  };
  const Case cases[] = {
      {150, 1.5f, 225, 112, 37, 187},
      {101, 2.3f, 232, 116, 66, 167},  // 2.3f is a little below 2.3
      {100, 1.0f, 100, 50, 0, 100},    // the window is the canvas
      {7, 1.99f, 13, 6, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, c.size, c.zoom);
    EXPECT_EQ(buffer_bulge_cache.size, c.size);
    EXPECT_EQ(buffer_bulge_cache.zoom, c.zoom);
    EXPECT_EQ(buffer_bulge_cache.half_size, c.size >> 1);
    EXPECT_EQ(buffer_bulge_cache.half_canvas, c.half_canvas);
    EXPECT_EQ(buffer_bulge_cache.window_origin, c.window_origin);
    EXPECT_EQ(buffer_bulge_cache.window_end, c.window_end);
    EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
    // The canvases are L x L and start cleared: their first and last pixels lie outside the
    // window's rows and columns, where no pass of the first call writes.
    if (c.canvas > c.size) {
      for (uint32_t at : {0u, uint32_t{c.canvas} * c.canvas - 1}) {
        EXPECT_EQ(buffer_bulge_cache.canvas_a[at], 0) << at;
        EXPECT_EQ(buffer_bulge_cache.canvas_b[at], 0) << at;
      }
    }
  }
}

// Unlike the convex lens, a bulge with a zoom below 1 sets its cache (the window origin wraps in
// 16 bits) and then draws and saves nothing; the same call again allocates nothing.
TEST_F(LensTest, BulgeZoomBelowOneUpdatesTheCacheAndDrawsNothing) {
  const std::vector<uint8_t> before = picture;
  draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, 150, 0.5f);
  EXPECT_EQ(picture, before);
  EXPECT_EQ(buffer_bulge_cache.size, 150);
  EXPECT_EQ(buffer_bulge_cache.zoom, 0.5f);
  EXPECT_EQ(buffer_bulge_cache.half_canvas, 37);  // L 75
  EXPECT_EQ(buffer_bulge_cache.window_origin, static_cast<uint16_t>(37 - 75));
  EXPECT_EQ(buffer_bulge_cache.window_end, static_cast<uint16_t>(37 - 75 + 150));
  EXPECT_NE(save, nullptr);
  EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
  const PixelBuffer first_save = save;
  pc::fail_allocation(0);
  draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, 150, 0.5f);
  pc::fail_allocation(-1);
  EXPECT_EQ(save, first_save);
  EXPECT_EQ(picture, before);
}

// A zoom that is not a number, or a canvas beyond 16 bits, leaves everything as it was.
TEST_F(LensTest, BulgeWithoutAUsableCanvasTouchesNothing) {
  const std::vector<uint8_t> before = picture;
  for (float zoom : {std::nanf(""), 1000.0f}) {
    draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, 150, zoom);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(save, nullptr);
    EXPECT_EQ(buffer_bulge_cache.size, 0);
    EXPECT_EQ(pc::live_allocations(), live_at_start);
  }
}

// In a buffer the masked corners and every 0 of the result leave the picture as it was; the
// rest shows the result, and the save image holds the block from before.
TEST_F(LensTest, BulgeInBufferIsTransparentWhereTheResultIsZero) {
  const std::vector<uint8_t> before = picture;
  draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, 150, 1.5f);
  const uint8_t* result = buffer_bulge_cache.canvas_b;
  uint32_t shown = 0;
  for (uint32_t y = 0; y < 150; ++y) {
    for (uint32_t x = 0; x < 150; ++x) {
      const uint32_t at_picture = (LENS_Y + y) * PICTURE_WIDTH + LENS_X + x;
      const uint8_t value = result[y * 150 + x];
      ASSERT_EQ(picture[at_picture], value != 0 ? value : before[at_picture]) << x << "," << y;
      ASSERT_EQ(save[y * 150 + x], before[at_picture]) << x << "," << y;
      if (value != 0) ++shown;
    }
  }
  EXPECT_EQ(result[0], 0);  // a corner outside the circle
  EXPECT_GT(shown, 150u * 150u / 2);
}

// The allocation that fails leaves a state from which the next call draws.
TEST_F(LensTest, BulgeFailedAllocationLeavesAStateTheNextCallRepairs) {
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(failing);
    const std::vector<uint8_t> before = picture;
    pc::fail_allocation(failing);
    draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, 150, 1.5f + float(failing));
    pc::fail_allocation(-1);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(save, nullptr);
    draw_bulge_in_buffer(picture.data(), &save, LENS_X, LENS_Y, 150, 1.5f + float(failing));
    EXPECT_NE(picture, before);
    EXPECT_EQ(buffer_bulge_cache.zoom, 1.5f + float(failing));
    EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
    // Back to the picture of the next round.
    fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(x, y); });
  }
}

class ScreenBulgeTest : public LensTest {
 protected:
  void SetUp() override {
    LensTest::SetUp();
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_640X480));
  }
  // Screen pixel (x, y) as the adapter holds it.
  static uint8_t screen(uint32_t x, uint32_t y) { return pc::video_memory()[y * 640 + x]; }
};

// On the screen the result goes opaque: the masked corners show colour 0. The square here
// crosses the boundary between banks 0 and 1 (row 102).
TEST_F(ScreenBulgeTest, BulgeOnScreenPutsTheWholeSquare) {
  constexpr uint16_t X = 300, Y = 40, N = 150;
  std::vector<uint8_t> image(640u * 480u);
  for (uint32_t y = 0; y < 480; ++y) {
    for (uint32_t x = 0; x < 640; ++x) image[y * 640 + x] = lens_test::pattern_pixel(x - X, y - Y);
  }
  put_screen_rect(image.data(), 0, 0, 640, 480);
  draw_bulge_on_screen(&save, X, Y, N, 1.5f);
  ASSERT_NE(save, nullptr);
  std::vector<uint8_t> shown(N * N);
  for (uint32_t y = 0; y < N; ++y) {
    for (uint32_t x = 0; x < N; ++x) {
      shown[y * N + x] = screen(X + x, Y + y);
      ASSERT_EQ(save[y * N + x], image[(Y + y) * 640 + X + x]) << x << "," << y;
    }
  }
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[N * N - 1], 0);
  EXPECT_EQ(screen(X - 1, Y), image[Y * 640 + X - 1]);
  EXPECT_EQ(screen(X + N, Y + N - 1), image[(Y + N - 1) * 640 + X + N]);
  // The sine profile's golden image.
  EXPECT_EQ(image_hash(shown.data(), N * N), 0x9f649a4233d4bb9dull);
}

}  // namespace
