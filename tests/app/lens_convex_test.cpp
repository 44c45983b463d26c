// The convex lens: its geometry at the demo's size 150 and zoom 1.5, transparency, and the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/convex_lens.h"
#include "app/lens_walks.h"
#include "platform/machine.h"
#include "tests/app/lens_fixture.h"

namespace {

using lens_test::LENS_X;
using lens_test::LENS_Y;
using lens_test::LensTest;

constexpr uint16_t N = 150;
constexpr float ZOOM = 1.5f;

uint8_t lens_pixel(uint32_t row, uint32_t column) {
  return lens_cache.lens_image[row * N + column];
}

TEST_F(LensTest, DemoSizeSetsHalfAndSourceSpan) {
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  EXPECT_EQ(lens_cache.size, N);
  EXPECT_EQ(lens_cache.zoom, ZOOM);
  EXPECT_EQ(lens_cache.half, 75);
  EXPECT_EQ(lens_cache.source_span, 100);
}

// Column i of the stretched image shows exactly the len source rows from half - len / 2 on; a
// column of len 0 shows row half throughout.
TEST(LensColumnWalk, ColumnLengthsFollowTheSemicircle) {
  struct Case {
    uint32_t column;
    uint32_t len;
  };
  const Case cases[] = {{0, 0},    {1, 15},   {2, 22},   {37, 86},
                        {75, 100}, {112, 87}, {148, 23}, {149, 16}};
  for (const Case& c : cases) {
    LensColumnWalk walk(c.column, N, 75, 100);
    std::vector<uint32_t> rows;
    for (uint32_t j = 0; j < N; ++j) rows.push_back(walk.next());
    const uint32_t top = 75 - c.len / 2;
    const uint32_t shown = c.len == 0 ? 1 : c.len;
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << "column " << c.column;
    EXPECT_EQ(std::set<uint32_t>(rows.begin(), rows.end()).size(), shown) << "column " << c.column;
    EXPECT_EQ(rows.front(), top) << "column " << c.column;
    EXPECT_EQ(rows.back(), top + shown - 1) << "column " << c.column;
  }
}

TEST_F(LensTest, CircleMaskKeepsTheRowsCentre) {
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  struct Case {
    uint32_t row;
    int first_kept;  // -1: the row is wholly transparent
    int last_kept;
  };
  const Case cases[] = {{0, -1, -1}, {1, 64, 85}, {75, 0, 149}, {149, 63, 86}};
  for (const Case& c : cases) {
    for (uint32_t j = 0; j < N; ++j) {
      const bool kept = static_cast<int>(j) >= c.first_kept && static_cast<int>(j) <= c.last_kept;
      EXPECT_EQ(lens_pixel(c.row, j) != 0, kept) << "row " << c.row << " column " << j;
    }
  }
}

// Pixel (row, column) of the lens against the block it was made from, numbering the block's
// pixels once by row and once by column.
TEST_F(LensTest, CentreRowShowsTheBlocksMiddleSpread) {
  struct Case {
    uint32_t row, column;
    uint32_t block_row, block_column;
  };
  const Case cases[] = {{75, 75, 75, 75}, {75, 0, 75, 25}, {75, 149, 75, 124}};
  fill_window([](uint32_t, uint32_t y) { return static_cast<uint8_t>(y + 1); });
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  for (const Case& c : cases) {
    EXPECT_EQ(lens_pixel(c.row, c.column) - 1u, c.block_row) << c.row << "," << c.column;
  }
  fill_window([](uint32_t x, uint32_t) { return static_cast<uint8_t>(x + 1); });
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  for (const Case& c : cases) {
    EXPECT_EQ(lens_pixel(c.row, c.column) - 1u, c.block_column) << c.row << "," << c.column;
  }
  // The picture shows the lens, and the save image holds the block from before.
  EXPECT_EQ(at(LENS_X + 0, LENS_Y + 75), 25 + 1);
  EXPECT_EQ(at(LENS_X + 149, LENS_Y + 75), 124 + 1);
  for (uint32_t y = 0; y < N; ++y) {
    for (uint32_t x = 0; x < N; ++x) ASSERT_EQ(save[y * N + x], x + 1) << x << "," << y;
  }
}

// Outside the circle, and where the magnified value is 0, the picture keeps its own pixel.
TEST_F(LensTest, TransparentPixelsShowThePicture) {
  // Lens pixel (75, 0) shows block pixel (75, 25): make that one 0.
  at(LENS_X + 25, LENS_Y + 75) = 0;
  const std::vector<uint8_t> before = picture;
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  EXPECT_EQ(lens_pixel(75, 0), 0);
  EXPECT_EQ(at(LENS_X + 0, LENS_Y + 75), before[(LENS_Y + 75) * lens_test::PICTURE_WIDTH + LENS_X]);
  EXPECT_NE(at(LENS_X + 0, LENS_Y + 75), 0);
  // Two columns on, the lens shows the next block pixel (75, 26), not the picture.
  EXPECT_EQ(at(LENS_X + 2, LENS_Y + 75), lens_test::pattern_pixel(26, 75));
  EXPECT_NE(at(LENS_X + 2, LENS_Y + 75),
            before[(LENS_Y + 75) * lens_test::PICTURE_WIDTH + LENS_X + 2]);
  // A corner outside the circle and everything outside the square are untouched.
  EXPECT_EQ(at(LENS_X, LENS_Y), before[LENS_Y * lens_test::PICTURE_WIDTH + LENS_X]);
  for (uint32_t y = 0; y < lens_test::PICTURE_HEIGHT; ++y) {
    for (uint32_t x = 0; x < lens_test::PICTURE_WIDTH; ++x) {
      const bool inside = x >= LENS_X && x < LENS_X + N && y >= LENS_Y && y < LENS_Y + N;
      if (!inside || lens_pixel(y - LENS_Y, x - LENS_X) == 0) {
        ASSERT_EQ(at(x, y), before[y * lens_test::PICTURE_WIDTH + x]) << x << "," << y;
      }
    }
  }
}

TEST_F(LensTest, ZoomBelowOneTouchesNothing) {
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  const LensCache cache = lens_cache;
  const std::vector<uint8_t> saved(save, save + N * N);
  fill_window([](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x ^ y); });
  const std::vector<uint8_t> before = picture;
  const std::size_t live = pc::live_allocations();
  for (float zoom : {0.5f, 0.999f, -1.0f, std::nanf("")}) {
    draw_convex_lens(picture.data(), &save, LENS_X + 1, LENS_Y + 1, N, zoom);
  }
  EXPECT_EQ(picture, before);
  EXPECT_EQ(std::vector<uint8_t>(save, save + N * N), saved);
  EXPECT_EQ(pc::live_allocations(), live);
  EXPECT_EQ(lens_cache.zoom, cache.zoom);
  EXPECT_EQ(lens_cache.lens_image, cache.lens_image);
}

TEST_F(LensTest, ZoomBelowOneAtTheFirstCallAllocatesNothing) {
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, 0.5f);
  EXPECT_EQ(save, nullptr);
  EXPECT_EQ(lens_cache.size, 0);
  EXPECT_EQ(pc::live_allocations(), live_at_start);
}

TEST_F(LensTest, SameSizeAndZoomAllocateOnceAndAChangeReallocatesAll) {
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
  // Any allocation of the second call would fail and leave the picture as it is.
  fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(y, x); });
  const std::vector<uint8_t> transposed = picture;
  pc::fail_allocation(0);
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  pc::fail_allocation(-1);
  EXPECT_NE(picture, transposed);
  EXPECT_EQ(save[1], lens_test::pattern_pixel(0, 1));
  EXPECT_EQ(pc::live_allocations(), live_at_start + 3);

  const std::vector<uint8_t> block_picture = picture;
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, 2.0f);
  EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
  EXPECT_EQ(lens_cache.source_span, 75);
  EXPECT_EQ(lens_cache.zoom, 2.0f);
  EXPECT_EQ(lens_cache.half, 75);
  ASSERT_NE(save, nullptr);
  for (uint32_t y = 0; y < N; ++y) {
    for (uint32_t x = 0; x < N; ++x) {
      ASSERT_EQ(save[y * N + x],
                block_picture[(LENS_Y + y) * lens_test::PICTURE_WIDTH + LENS_X + x]);
    }
  }
}

// The n-th allocation of a (re)allocation fails: nothing is drawn or saved, the cache keeps its
// old size and zoom, the caller's pointer does not dangle, and the next call draws.
TEST_F(LensTest, FailedAllocationLeavesAStateTheNextCallRepairs) {
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(failing);
    free_lens_work_images();
    if (save != nullptr) pc::mem_free(save);
    save = nullptr;
    fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(x, y); });
    const std::vector<uint8_t> before = picture;

    pc::fail_allocation(failing);
    draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
    pc::fail_allocation(-1);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(save, nullptr);
    EXPECT_EQ(lens_cache.size, 0);
    EXPECT_EQ(lens_cache.zoom, 0.0f);

    draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
    EXPECT_NE(picture, before);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save[0], lens_test::pattern_pixel(0, 0));
    EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
  }
}

// A failed change of zoom followed by a call with the old zoom: the images freed by the failed
// call must be made again, not used.
TEST_F(LensTest, FailedChangeThenTheOldZoomAllocatesAgain) {
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  const std::vector<uint8_t> reference = picture;
  fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(x, y); });
  const std::vector<uint8_t> before = picture;
  pc::fail_allocation(1);
  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, 2.0f);
  pc::fail_allocation(-1);
  EXPECT_EQ(picture, before);
  EXPECT_EQ(save, nullptr);
  EXPECT_EQ(lens_cache.zoom, ZOOM);  // still the old one

  draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, N, ZOOM);
  EXPECT_EQ(picture, reference);
  EXPECT_EQ(pc::live_allocations(), live_at_start + 3);
}

// Other sizes and zooms: nothing outside the square is written (and, under the sanitizers, no
// pass reads or writes outside its images). A huge zoom shows the block's centre pixel alone.
TEST_F(LensTest, OtherSizesAndZoomsStayInsideTheSquare) {
  const struct {
    uint16_t size;
    float zoom;
  } cases[] = {{0, 1.5f}, {1, 1.0f}, {2, 1.0f}, {3, 1.25f}, {149, 1.0f}, {151, 3.0f}, {150, 1e9f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    fill_window([](uint32_t x, uint32_t y) { return lens_test::pattern_pixel(x, y); });
    std::vector<uint8_t> before = picture;
    draw_convex_lens(picture.data(), &save, LENS_X, LENS_Y, c.size, c.zoom);
    EXPECT_EQ(lens_cache.size, c.size);
    for (uint32_t y = 0; y < lens_test::PICTURE_HEIGHT; ++y) {
      for (uint32_t x = 0; x < lens_test::PICTURE_WIDTH; ++x) {
        const uint32_t size = c.size;
        const bool inside = x >= LENS_X && x < LENS_X + size && y >= LENS_Y && y < LENS_Y + size;
        if (!inside) {
          ASSERT_EQ(at(x, y), before[y * lens_test::PICTURE_WIDTH + x]) << x << "," << y;
        }
      }
    }
  }
  // The last case: source_span 0, every column and row of len 0.
  EXPECT_EQ(lens_cache.source_span, 0);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < N * N; ++i) {
    if (lens_cache.lens_image[i] == 0) continue;
    ++kept;
    ASSERT_EQ(lens_cache.lens_image[i], lens_test::pattern_pixel(75, 75)) << i;
  }
  EXPECT_GT(kept, N * N / 2);
}

}  // namespace
