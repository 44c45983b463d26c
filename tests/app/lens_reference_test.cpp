// The convex lens against a reference written as plainly as the algorithm reads: a column pass,
// a row pass and a circle mask, each pixel by pixel, over sizes on both sides of the source map's
// limit and over two calls, so that a map built from one block must hold for the next; with the
// frame's byte shuffles and without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/convex_lens.h"
#include "app/lens_gather.h"
#include "app/lens_tables.h"
#include "display/graphics_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/app/lens_fixture.h"

namespace {

using Image = std::vector<uint8_t>;

uint16_t trunc16(double value) { return static_cast<uint16_t>(static_cast<int32_t>(value)); }

// The n x n lens image of the block s.
Image reference_lens(const Image& s, uint16_t n, float zoom) {
  const uint16_t half = static_cast<uint16_t>(n >> 1);
  const uint16_t span = trunc16(static_cast<double>(n) / static_cast<double>(zoom));
  auto len_of = [&](uint32_t i) { return trunc16(span * static_cast<double>(semicircle_table[(i * 1024u) / n])); };
  Image stretch(uint32_t{n} * n), lens(uint32_t{n} * n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t len = len_of(i);
    const float step = static_cast<float>(len) / static_cast<float>(n);
    uint32_t r = static_cast<uint16_t>(half - len / 2);
    float sum = 0.0f;
    uint16_t previous = 0;
    for (uint32_t j = 0; j < n; ++j) {
      const uint16_t t = trunc16(sum);
      if (t != previous) {
        ++r;
        previous = t;
      }
      stretch[j * n + i] = s[r * n + i];
      sum = sum + step;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t len = len_of(i);
    const float step = static_cast<float>(len) / static_cast<float>(n);
    float position = static_cast<float>(static_cast<uint16_t>(half - len / 2));
    for (uint32_t j = 0; j < n; ++j) {
      lens[i * n + j] = stretch[i * n + static_cast<uint32_t>(static_cast<int32_t>(position))];
      position = position + step;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t w = trunc16(half * static_cast<double>(semicircle_table[(i * 1024u) / n]));
    for (uint32_t j = 0; j < n; ++j) {
      if (j < static_cast<uint32_t>(half - w) || j >= static_cast<uint32_t>(half + w)) lens[i * n + j] = 0;
    }
  }
  return lens;
}

// The lens fixture, with the choice of gather put back after each test.
class LensReferenceTest : public lens_test::LensTest {
 protected:
  void TearDown() override {
    lens_gather_shuffles = shuffles_at_start;
    LensTest::TearDown();
  }
  const bool shuffles_at_start = lens_gather_shuffles;
};

class LensReferenceGatherTest : public LensReferenceTest, public testing::WithParamInterface<bool> {};

TEST_P(LensReferenceGatherTest, LensMatchesTheReferenceAtEverySize) {
  if (GetParam() && !shuffles_at_start) GTEST_SKIP() << "this processor has no byte shuffles";
  lens_gather_shuffles = GetParam();
  const struct {
    uint16_t size;
    float zoom;
  } cases[] = {{1, 1.0f},   {2, 1.0f},    {3, 1.25f},  {37, 1.0f},  {64, 1.3f},  {149, 1.0f},
               {150, 1.5f}, {151, 1.7f},  {200, 3.7f}, {255, 1.01f}, {256, 1.5f}, {257, 2.0f},
               {300, 1.2f}, {150, 40.0f}, {511, 1.5f}, {1024, 2.3f}, {1025, 1.5f}};
  constexpr uint16_t MARGIN = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at zoom " << c.zoom);
    const uint16_t n = c.size;
    const uint16_t width = static_cast<uint16_t>(n + 2 * MARGIN);
    graphics_state.buffer_width = width;
    graphics_state.buffer_height = width;
    // Two calls at the same size and zoom over different blocks, with some transparent pixels.
    for (uint32_t call = 0; call < 2; ++call) {
      picture.assign(uint32_t{width} * width, 0);
      for (uint32_t i = 0; i < picture.size(); ++i) {
        const uint32_t value = call == 0 ? lens_test::pattern_pixel(i % width, i / width)
                                         : (i * 2654435761u) >> 24;
        picture[i] = static_cast<uint8_t>(value % 37 == 5 ? 0 : value);
      }
      Image block(uint32_t{n} * n);
      for (uint32_t y = 0; y < n; ++y) {
        for (uint32_t x = 0; x < n; ++x) block[y * n + x] = picture[(y + MARGIN) * width + x + MARGIN];
      }
      const Image lens = reference_lens(block, n, c.zoom);
      Image expected = picture;
      for (uint32_t y = 0; y < n; ++y) {
        for (uint32_t x = 0; x < n; ++x) {
          if (lens[y * n + x] != 0) expected[(y + MARGIN) * width + x + MARGIN] = lens[y * n + x];
        }
      }

      draw_convex_lens(picture.data(), &save, MARGIN, MARGIN, n, c.zoom);
      ASSERT_NE(lens_cache.lens_image, nullptr);
      EXPECT_EQ(Image(lens_cache.lens_image, lens_cache.lens_image + block.size()), lens) << "call " << call;
      EXPECT_EQ(picture, expected) << "call " << call;
      EXPECT_EQ(Image(save, save + block.size()), block) << "call " << call;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShufflesAndPixelByPixel, LensReferenceGatherTest, testing::Bool());

}  // namespace
