// Every operation on a memory image keeps to the image: rectangles and lines that leave a
// 100 x 100 image on any side (corners at 65535, sizes whose 16-bit sums wrap) change exactly the
// part inside it and touch nothing beyond.
//
// The image sits in a large block whose rest is a guard: under AddressSanitizer the guard is
// poisoned, so the first stray access fails with its place; in every other build the guard's
// bytes are compared afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/bulge.h"
#include "app/convex_lens.h"
#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"
#include "raster/lines_curves.h"
#include "tests/support/machine_fixture.h"
#include "text/font_registry.h"
#include "text/strings.h"

#if defined(__SANITIZE_ADDRESS__)
#define LOUPE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOUPE_ASAN 1
#endif
#endif
#ifdef LOUPE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr uint16_t SIDE = 100;
constexpr uint32_t IMAGE_BYTES = uint32_t{SIDE} * SIDE;
// Far enough for the furthest stray write of the cases: row 65535 + 65535 of a 100-byte stride.
constexpr uint32_t GUARD_AFTER = 7u << 20;
constexpr uint32_t GUARD_BEFORE = 4096;
constexpr uint8_t GUARD_BYTE = 0xA5;

uint8_t image_pattern(uint32_t index) { return static_cast<uint8_t>(index % 251 + 1); }
// A compact image with zeros at every fifth byte, so the transparent put has something to skip.
uint8_t compact_pattern(uint32_t index) { return index % 5 == 0 ? 0 : static_cast<uint8_t>(index % 200 + 40); }

class GuardedImage {
 public:
  GuardedImage() : block_(GUARD_BEFORE + IMAGE_BYTES + GUARD_AFTER, GUARD_BYTE) {
    for (uint32_t i = 0; i < IMAGE_BYTES; ++i) image()[i] = image_pattern(i);
#ifdef LOUPE_ASAN
    ASAN_POISON_MEMORY_REGION(block_.data(), GUARD_BEFORE);
    ASAN_POISON_MEMORY_REGION(image() + IMAGE_BYTES, GUARD_AFTER);
#endif
  }
  ~GuardedImage() {
#ifdef LOUPE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block_.data(), block_.size());
#endif
  }
  GuardedImage(const GuardedImage&) = delete;
  GuardedImage& operator=(const GuardedImage&) = delete;

  uint8_t* image() { return block_.data() + GUARD_BEFORE; }
  uint8_t at(uint32_t x, uint32_t y) { return image()[y * SIDE + x]; }

  // "" while the guard is whole, else where it was first written.
  std::string guard_damage() {
#ifdef LOUPE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block_.data(), block_.size());
#endif
    const auto written = [](uint8_t byte) { return byte != GUARD_BYTE; };
    const auto image_start = block_.begin() + GUARD_BEFORE;
    auto at = std::find_if(block_.begin(), image_start, written);
    if (at == image_start) at = std::find_if(image_start + IMAGE_BYTES, block_.end(), written);
    if (at == block_.end()) return "";
    return "guard byte written at image offset " + std::to_string((at - image_start));
  }

 private:
  std::vector<uint8_t> block_;
};

struct Rect {
  uint16_t x, y, width, height;
  const char* what;
};

const Rect RECTS[] = {
    {10, 10, 20, 20, "inside"},
    {90, 90, 20, 20, "past the bottom right corner"},
    {95, 10, 10, 5, "past the right edge"},
    {10, 95, 5, 10, "past the bottom edge"},
    {100, 0, 5, 5, "just right of the image"},
    {0, 100, 5, 5, "just below the image"},
    {65535, 10, 20, 20, "x = 65535"},
    {10, 65535, 20, 20, "y = 65535"},
    {65535, 65535, 2, 2, "both at 65535"},
    {50, 0, 65500, 2, "a width whose 16-bit sum wraps"},
    {0, 50, 3, 65500, "a height whose 16-bit sum wraps"},
    {0, 0, SIDE, SIDE, "the whole image"},
};

bool inside(uint32_t x, uint32_t y) { return x < SIDE && y < SIDE; }

class MemoryImageBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    pc::set_stdout_echo(false);
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_640X480));
    clear_screen(0);
    graphics_state.buffer_width = SIDE;
    graphics_state.buffer_height = SIDE;
    free_lens_work_images();
    init_font_registry();
  }
  void TearDown() override {
    for (PixelBuffer* save : {&lens_save, &bulge_save}) {
      pc::mem_free(*save);
      *save = nullptr;
    }
    free_lens_work_images();
  }

  PixelBuffer lens_save = nullptr;
  PixelBuffer bulge_save = nullptr;
};

TEST_F(MemoryImageBounds, PutsWriteExactlyThePartOfTheRectangleInsideTheImage) {
  for (const bool transparent : {false, true}) {
    for (const Rect& r : RECTS) {
      SCOPED_TRACE(std::string(r.what) + (transparent ? ", transparent" : ", opaque"));
      GuardedImage guarded;
      std::vector<uint8_t> compact(uint32_t{r.width} * r.height);
      for (uint32_t i = 0; i < compact.size(); ++i) compact[i] = compact_pattern(i);
      if (transparent) {
        buffer_put_rect_transparent(guarded.image(), compact.data(), r.x, r.y, r.width, r.height);
      } else {
        buffer_put_rect(guarded.image(), compact.data(), r.x, r.y, r.width, r.height);
      }
      ASSERT_EQ(guarded.guard_damage(), "");
      for (uint32_t y = 0; y < SIDE; ++y) {
        for (uint32_t x = 0; x < SIDE; ++x) {
          uint8_t expected = image_pattern(y * SIDE + x);
          const bool covered = x >= r.x && y >= r.y && x - r.x < r.width && y - r.y < r.height;
          if (covered) {
            const uint8_t source = compact[(y - r.y) * r.width + (x - r.x)];
            if (!transparent || source != 0) expected = source;
          }
          ASSERT_EQ(guarded.at(x, y), expected) << "at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_F(MemoryImageBounds, GetReadsThePartInsideAndGivesZeroForTheRest) {
  for (const Rect& r : RECTS) {
    SCOPED_TRACE(r.what);
    GuardedImage guarded;
    std::vector<uint8_t> compact(uint32_t{r.width} * r.height, 0xEE);
    buffer_get_rect(guarded.image(), compact.data(), r.x, r.y, r.width, r.height);
    ASSERT_EQ(guarded.guard_damage(), "");
    for (uint32_t row = 0; row < r.height; ++row) {
      for (uint32_t column = 0; column < r.width; ++column) {
        const uint32_t x = r.x + column, y = r.y + row;
        const uint8_t expected = inside(x, y) ? image_pattern(y * SIDE + x) : 0;
        ASSERT_EQ(compact[row * r.width + column], expected) << "at row " << row << ", column " << column;
      }
    }
  }
}

TEST_F(MemoryImageBounds, AViewShowsOnlyThePartOfThePictureInsideIt) {
  for (const Rect& r : RECTS) {
    SCOPED_TRACE(r.what);
    GuardedImage guarded;
    clear_screen(0);
    put_buffer_view(guarded.image(), r.x, r.y, 0, 0, r.width, r.height);
    ASSERT_EQ(guarded.guard_damage(), "");
    // A view larger than the picture draws nothing at all.
    const bool drawn = r.width <= SIDE && r.height <= SIDE;
    for (uint32_t y = 0; y < 130; ++y) {
      for (uint32_t x = 0; x < 130; ++x) {
        const uint32_t source_x = r.x + x, source_y = r.y + y;
        const bool shown = drawn && x < r.width && y < r.height && inside(source_x, source_y);
        const uint8_t expected = shown ? image_pattern(source_y * SIDE + source_x) : 0;
        ASSERT_EQ(pc::video_memory()[y * 640 + x], expected) << "screen (" << x << ", " << y << ")";
      }
    }
  }
}

// The lenses, the copy between images and the glyphs: nothing outside the image, and nothing
// outside the rectangle inside it. (The text pen moves on in 16 bits, so a string begun at
// x = 65535 goes on at the image's left edge: for text only the image's bounds are checked.)
TEST_F(MemoryImageBounds, LensesCopiesAndTextStayInsideTheImageAndTheRectangle) {
  struct Operation {
    std::function<void(uint8_t*, const Rect&)> run;
    bool stays_in_rectangle = true;
  };
  const Operation operations[] = {
      {[this](uint8_t* image, const Rect& r) { draw_convex_lens(image, &lens_save, r.x, r.y, r.width, 1.6f); }},
      {[this](uint8_t* image, const Rect& r) { draw_bulge_in_buffer(image, &bulge_save, r.x, r.y, r.width, 1.6f); }},
      {[](uint8_t* image, const Rect& r) {
        std::vector<uint8_t> source(uint32_t{r.width} * r.height, 9);
        copy_rect_between(image, source.data(), SIDE, SIDE, r.width, r.height, r.x, r.y, 0, 0, r.width, r.height);
      }},
      {[](uint8_t* image, const Rect& r) {
        std::vector<uint8_t> target(uint32_t{r.width} * r.height);
        copy_rect_between(target.data(), image, r.width, r.height, SIDE, SIDE, 0, 0, r.x, r.y, r.width, r.height);
      }},
      {[](uint8_t* image, const Rect& r) {
         graphics_state.colour = 3;
         // "A", then 가 in Johab.
         draw_johab_string_in_buffer(image, r.x, r.y, "A\x88\x61");
       },
       false},
  };
  for (const Rect& r : RECTS) {
    if (r.width != r.height) continue;  // the lenses work on squares
    for (const auto& operation : operations) {
      SCOPED_TRACE(r.what);
      GuardedImage guarded;
      operation.run(guarded.image(), r);
      ASSERT_EQ(guarded.guard_damage(), "");
      if (!operation.stays_in_rectangle) continue;
      for (uint32_t y = 0; y < SIDE; ++y) {
        for (uint32_t x = 0; x < SIDE; ++x) {
          if (guarded.at(x, y) == image_pattern(y * SIDE + x)) continue;
          ASSERT_TRUE(x >= r.x && y >= r.y && x - r.x < r.width && y - r.y < r.height)
              << "changed pixel at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

struct Line {
  uint16_t x1, y1, x2, y2;
  const char* what;
};

const Line LINES[] = {
    {0, 0, 150, 150, "diagonal out through the corner"},
    {99, 0, 65535, 0, "along the top to x = 65535"},
    {0, 99, 0, 65535, "down the left side to y = 65535"},
    {65535, 65535, 0, 0, "from both at 65535 to the origin"},
    {50, 50, 300, 20, "out through the right edge"},
    {120, 10, 130, 90, "right of the image"},
    {10, 120, 90, 130, "below the image"},
};

// Pixels, lines and curves: the part inside is what the same drawing gives in a 400 x 400
// image (where the line fits), and nothing is written outside.
TEST_F(MemoryImageBounds, PixelsLinesAndCurvesDrawOnlyTheirPartInsideTheImage) {
  const std::function<void(uint8_t*, const Line&)> drawings[] = {
      [](uint8_t* image, const Line& l) {
        buffer_put_pixel(image, l.x1, l.y1, 7);
        buffer_put_pixel(image, l.x2, l.y2, 7);
      },
      [](uint8_t* image, const Line& l) { buffer_draw_line(image, l.x1, l.y1, l.x2, l.y2, 7); },
      [](uint8_t* image, const Line& l) {
        graphics_state.colour = 7;
        buffer_draw_bezier(image, l.x1, l.y1, l.x2, l.y1, l.x1, l.y2, l.x2, l.y2, 0);
      },
  };
  for (const Line& l : LINES) {
    for (const auto& draw : drawings) {
      SCOPED_TRACE(l.what);
      GuardedImage guarded;
      draw(guarded.image(), l);
      ASSERT_EQ(guarded.guard_damage(), "");
      if (l.x1 >= 400 || l.y1 >= 400 || l.x2 >= 400 || l.y2 >= 400) continue;
      constexpr uint16_t LARGE = 400;
      std::vector<uint8_t> large(uint32_t{LARGE} * LARGE, 0);
      graphics_state.buffer_width = LARGE;
      graphics_state.buffer_height = LARGE;
      draw(large.data(), l);
      graphics_state.buffer_width = SIDE;
      graphics_state.buffer_height = SIDE;
      for (uint32_t y = 0; y < SIDE; ++y) {
        for (uint32_t x = 0; x < SIDE; ++x) {
          const uint8_t drawn = large[y * LARGE + x];
          ASSERT_EQ(guarded.at(x, y), drawn != 0 ? drawn : image_pattern(y * SIDE + x)) << "at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

}  // namespace
