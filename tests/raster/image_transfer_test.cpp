// Transfers between the banked screen, compact images and the large image: which pixels move,
// and which banks the walk selects on the way.
#include <cstring>
#include <vector>

#include "raster/image_transfer.h"
#include "tests/raster/raster_fixture.h"

namespace raster_test {
namespace {

using Banks = std::vector<uint8_t>;

// The tests fill the screen or an image in memory with numbered pixels, run one transfer and
// compare the result with pixels worked out by plain index arithmetic. Rect, numbered_image and
// screen_with supply rectangles, source pixels and expected pictures for the screen tests. Where a
// transfer changes its target, the expected side starts from a copy taken beforehand. The screen
// tests also compare the log of selected banks; paint_pattern empties that log, so it has to run
// before the transfer under test.
struct Rect {
  uint32_t x, y, width, height;
  bool contains(uint32_t px, uint32_t py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// A compact image whose bytes all differ from the screen pattern's neighbourhood.
std::vector<uint8_t> numbered_image(const Rect& r) {
  // Values run from 52 to 250 and then start again, so no pixel is 0 and the transparent test
  // decides itself where the zeros lie. A rectangle without width or height gives an empty image.
  std::vector<uint8_t> image(r.width * r.height);
  for (uint32_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i % 199 + 52);
  return image;
}

// The screen expected after the compact image was put at its rectangle, except where skip says.
template <typename Skip>
Screen screen_with(Screen screen, const Rect& r, const std::vector<uint8_t>& image, Skip skip) {
  // The screen came in by value, so the caller's picture stays as it was. The skip function gets
  // screen coordinates, not image ones: for the rectangle at (240, 100), 40 wide, row 2 and column
  // 10 read image[90] and ask about screen pixel (250, 102).
  for (uint32_t row = 0; row < r.height; ++row) {
    for (uint32_t column = 0; column < r.width; ++column) {
      const uint8_t value = image[row * r.width + column];
      if (!skip(r.x + column, r.y + row, value)) screen[(r.y + row) * SCREEN_WIDTH + r.x + column] = value;
    }
  }
  return screen;
}

// One rectangle and the banks its transfer selects, in order. The get and put tests share these
// cases, which holds both to the same walk. Each case needs at least one bank, because the tests
// read the last entry.
struct BankedRectCase {
  const char* what;
  Rect rect;
  Banks banks;
};

// At 640 x 480 row 102 runs from bank 0 offset 65280 into bank 1 (columns 256 onwards), and the
// last bank, 4, begins at row 409 column 384.
const BankedRectCase banked_rect_cases[] = {
    {"row 102 in two pieces: 56 bytes of bank 0, 44 of bank 1", {200, 102, 100, 1}, {0, 1}},
    {"a row that ends at the end of bank 0 selects bank 1 and copies nothing there",
     {156, 102, 100, 1}, {0, 1}},
    {"rows wholly in bank 0, split, wholly in bank 1", {200, 101, 100, 3}, {0, 1}},
    {"the walk ends on the bank of the row after the last", {0, 101, 10, 2}, {0, 1}},
    {"the whole screen, one selection per bank", {0, 0, 640, 480}, {0, 1, 2, 3, 4}},
    {"into the last bank", {0, 409, 640, 71}, {3, 4}},
    {"an empty rectangle still selects its bank", {10, 300, 0, 4}, {2}},
};

class ImageTransferTest : public RasterTest {};

TEST_F(ImageTransferTest, GetScreenRectCopiesTheRectangleSplittingRowsAtBankBoundaries) {
  for (const BankedRectCase& c : banked_rect_cases) {
    SCOPED_TRACE(c.what);
    const Screen picture = paint_pattern();
    const Rect& r = c.rect;
    // One byte more than the rectangle needs: the last byte keeps 0xEE unless the copy runs too
    // far. With the empty rectangle it is the only byte.
    std::vector<uint8_t> image(r.width * r.height + 1, 0xEE);
    get_screen_rect(image.data(), static_cast<uint16_t>(r.x), static_cast<uint16_t>(r.y),
                    static_cast<uint16_t>(r.width), static_cast<uint16_t>(r.height));
    // The guard byte is left out. For the rectangle of no width the loop has no turns, so the
    // divisions by r.width never meet a zero.
    for (uint32_t i = 0; i + 1 < image.size(); ++i) {
      ASSERT_EQ(image[i], picture[(r.y + i / r.width) * SCREEN_WIDTH + r.x + i % r.width]) << i;
    }
    EXPECT_EQ(image.back(), 0xEE) << "wrote past the image";
    // The log holds this call's selections alone, and screen() adds none, since it reads video
    // memory directly.
    EXPECT_EQ(banks, c.banks);
    // The bank on record must be the one last programmed, or later drawing that trusts the record
    // would reach the wrong part of video memory.
    EXPECT_EQ(graphics_state.current_bank, c.banks.back());
    EXPECT_EQ(first_difference(screen(), picture), "");
  }
}

TEST_F(ImageTransferTest, PutScreenRectWritesExactlyTheRectangle) {
  for (const BankedRectCase& c : banked_rect_cases) {
    SCOPED_TRACE(c.what);
    const Screen picture = paint_pattern();
    const auto image = numbered_image(c.rect);
    put_screen_rect(image.data(), static_cast<uint16_t>(c.rect.x), static_cast<uint16_t>(c.rect.y),
                    static_cast<uint16_t>(c.rect.width), static_cast<uint16_t>(c.rect.height));
    // An opaque put skips nothing, so even the pixels around the bank split must all arrive.
    const auto never = [](uint32_t, uint32_t, uint8_t) { return false; };
    EXPECT_EQ(first_difference(screen(), screen_with(picture, c.rect, image, never)), "");
    EXPECT_EQ(banks, c.banks);
    EXPECT_EQ(graphics_state.current_bank, c.banks.back());
  }
}

TEST_F(ImageTransferTest, PutScreenRectTransparentSkipsZeroBytesButStillSelectsTheBanks) {
  // The banks are listed apart from the shared table because this walk ends differently: for
  // columns 156 to 255 of row 102 the opaque transfers go on to bank 1, while this one stays in
  // bank 0.
  struct Case {
    const char* what;
    Rect rect;
    bool all_zero;
    Banks banks;
  };
  const Case cases[] = {
      {"zeros among the pixels, across row 102's split", {250, 100, 20, 5}, false, {0, 1}},
      {"an image of zeros changes nothing and still passes into bank 1", {0, 100, 640, 10}, true,
       {0, 1}},
      {"nothing is selected past the rectangle's last pixel at the end of bank 0",
       {156, 102, 100, 1}, false, {0}},
      {"across every bank", {300, 0, 40, 480}, false, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Screen picture = paint_pattern();
    auto image = numbered_image(c.rect);
    for (uint32_t i = 0; i < image.size(); ++i) {
      // Every third byte becomes 0, counted through the whole image. With a width of 20 the zeros
      // shift from row to row: columns 0, 3, 6 in the first, 1, 4, 7 in the second.
      if (c.all_zero || i % 3 == 0) image[i] = 0;
    }
    put_screen_rect_transparent(image.data(), static_cast<uint16_t>(c.rect.x),
                                static_cast<uint16_t>(c.rect.y), static_cast<uint16_t>(c.rect.width),
                                static_cast<uint16_t>(c.rect.height));
    const auto zero = [](uint32_t, uint32_t, uint8_t value) { return value == 0; };
    EXPECT_EQ(first_difference(screen(), screen_with(picture, c.rect, image, zero)), "");
    EXPECT_EQ(banks, c.banks);
  }
}

TEST_F(ImageTransferTest, PutScreenRectWithHoleLeavesTheHolesPixelsAlone) {
  // The rectangle covers row 102, whose bank split falls at its column 16 (screen column 256).
  const Rect rect{240, 100, 40, 6};
  struct Case {
    const char* what;
    uint16_t hole_x, hole_y, hole_width, hole_height;
    // Written out by hand instead of computed as an overlap, because the two can differ: a hole
    // from column 230 to 249 overlaps columns 240 to 249 of the rectangle, yet those are still
    // written. A Rect of zeros contains no pixel.
    Rect untouched;  // the part of the screen that keeps its pixels
  };
  const Case cases[] = {
      {"hole at the left edge: only the columns right of it on the hole rows", 240, 101, 10, 2,
       {240, 101, 10, 2}},
      {"hole across the bank split", 250, 102, 12, 1, {250, 102, 12, 1}},
      {"hole rows reaching beyond the rectangle's", 260, 98, 5, 100, {260, 100, 5, 6}},
      {"hole ending at the rectangle's right edge", 270, 100, 10, 6, {270, 100, 10, 6}},
      {"hole reaching past the right edge is cut there", 270, 100, 50, 6, {270, 100, 10, 6}},
      {"hole beginning left of the rectangle is never reached", 230, 100, 20, 6, {0, 0, 0, 0}},
      {"hole of no width", 250, 100, 0, 6, {0, 0, 0, 0}},
      {"hole below the rectangle", 250, 200, 10, 6, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Screen picture = paint_pattern();
    const auto image = numbered_image(rect);
    put_screen_rect_with_hole(image.data(), static_cast<uint16_t>(rect.x),
                              static_cast<uint16_t>(rect.y), static_cast<uint16_t>(rect.width),
                              static_cast<uint16_t>(rect.height), c.hole_x, c.hole_y, c.hole_width,
                              c.hole_height);
    // The hole is judged by place alone; the pixel's value plays no part.
    const auto in_hole = [&](uint32_t x, uint32_t y, uint8_t) { return c.untouched.contains(x, y); };
    EXPECT_EQ(first_difference(screen(), screen_with(picture, rect, image, in_hole)), "");
    // The rectangle crosses the split in row 102 whatever the hole covers, so every case passes
    // through both banks once.
    EXPECT_EQ(banks, (Banks{0, 1}));
  }
}

// The large image of these tests: 50 x 40 with numbered pixels.
class BufferRectTest : public RasterTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because it puts the display's global records back to their start
    // values, which would undo the dimensions set here.
    RasterTest::SetUp();
    graphics_state.buffer_width = 50;
    graphics_state.buffer_height = 40;
    // Values 1 to 253, never 0. Pixels one row apart differ, so a copy that steps by a wrong row
    // length shows.
    for (uint32_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 253 + 1);
  }
  uint8_t& at(uint32_t x, uint32_t y) { return large[y * 50 + x]; }
  // The size and the row length in at() must agree with the dimensions given in SetUp.
  std::vector<uint8_t> large = std::vector<uint8_t>(50 * 40);
};

TEST_F(BufferRectTest, GetAndPutFollowBufferWidthAndTheCompactImagesWidth) {
  const std::vector<uint8_t> original = large;
  std::vector<uint8_t> compact(7 * 5);
  // Columns 43 to 49 and rows 35 to 39 end exactly on the image's last byte, index 1999.
  buffer_get_rect(large.data(), compact.data(), 43, 35, 7, 5);  // the bottom right corner
  for (uint32_t i = 0; i < compact.size(); ++i) EXPECT_EQ(compact[i], original[(35 + i / 7) * 50 + 43 + i % 7]) << i;

  // Fresh values, 200 to 234, so that the put does not merely write back what the get has read.
  for (uint32_t i = 0; i < compact.size(); ++i) compact[i] = static_cast<uint8_t>(200 + i);
  buffer_put_rect(large.data(), compact.data(), 2, 3, 7, 5);
  for (uint32_t y = 0; y < 40; ++y) {
    for (uint32_t x = 0; x < 50; ++x) {
      const bool inside = x >= 2 && x < 9 && y >= 3 && y < 8;
      // The pixel at (8, 7), the last one put, must be 200 + 4 * 7 + 6 = 234; outside the
      // rectangle the copy made at the start still holds.
      ASSERT_EQ(at(x, y), inside ? 200 + (y - 3) * 7 + (x - 2) : original[y * 50 + x]) << x << "," << y;
    }
  }
}

TEST_F(BufferRectTest, PutRectTransparentKeepsTheLargeImageUnderZeroBytes) {
  const std::vector<uint8_t> original = large;
  std::vector<uint8_t> compact(6 * 4);
  // The width of 6 is even, so the zeros stand in whole columns: 44, 46 and 48 of the large image
  // keep their pixels, while 45, 47 and 49 change.
  for (uint32_t i = 0; i < compact.size(); ++i) compact[i] = i % 2 == 0 ? 0 : static_cast<uint8_t>(100 + i);
  buffer_put_rect_transparent(large.data(), compact.data(), 44, 10, 6, 4);
  for (uint32_t y = 0; y < 40; ++y) {
    for (uint32_t x = 0; x < 50; ++x) {
      uint8_t expected = original[y * 50 + x];
      // No upper limit for x is needed, as 44 + 6 is the large image's width.
      if (x >= 44 && y >= 10 && y < 14 && compact[(y - 10) * 6 + (x - 44)] != 0) {
        expected = compact[(y - 10) * 6 + (x - 44)];
      }
      ASSERT_EQ(at(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(ImageTransferTest, PutBufferViewShowsThePartOfThePictureAskedFor) {
  struct Case {
    const char* what;
    uint16_t buffer_width, buffer_height;
    uint16_t source_x, source_y, screen_x, screen_y, width, height;
    // An empty list also means that nothing is drawn; the expected screen below depends on it.
    Banks banks;
  };
  const Case cases[] = {
      {"the demonstration's view of its 640 x 800 picture", 640, 800, 0, 130, 15, 5, 610, 470,
       {0, 1, 2, 3, 4}},
      {"width equal to buffer_width copies whole picture rows", 300, 50, 0, 10, 20, 100, 300, 30,
       {0, 1}},
      {"a view that ends at the picture's right edge", 300, 50, 120, 5, 7, 200, 180, 45, {1, 2}},
      {"width above buffer_width draws nothing and selects no bank", 300, 50, 0, 0, 0, 0, 301, 10,
       {}},
      {"height above buffer_height draws nothing", 300, 50, 0, 0, 0, 0, 10, 51, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics_state.buffer_width = c.buffer_width;
    graphics_state.buffer_height = c.buffer_height;
    std::vector<uint8_t> picture(static_cast<size_t>(c.buffer_width) * c.buffer_height);
    for (uint32_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>((i * 13 + i / c.buffer_width) % 255 + 1);
    const Screen before = paint_pattern();
    // Read after the pattern is painted, so that only writes made by the view itself can raise the
    // count.
    const uint64_t bank_writes = pc::counters().bank_register_writes;

    put_buffer_view(picture.data(), c.source_x, c.source_y, c.screen_x, c.screen_y, c.width, c.height);

    Screen expected = before;
    if (!c.banks.empty()) {
      for (uint32_t row = 0; row < c.height; ++row) {
        std::memcpy(&expected[(c.screen_y + row) * SCREEN_WIDTH + c.screen_x],
                    &picture[(c.source_y + row) * c.buffer_width + c.source_x], c.width);
      }
    }
    EXPECT_EQ(first_difference(screen(), expected), "");
    EXPECT_EQ(banks, c.banks);
    if (c.banks.empty()) {
      // The log sees only selections made through the bank routine; the machine's own counter also
      // catches a register write that goes round it.
      EXPECT_EQ(pc::counters().bank_register_writes, bank_writes);
    }
  }
}

TEST_F(RasterTest, CopyRectBetweenCopiesOnlyRectanglesThatLieInsideBothImages) {
  // Destination 20 x 10, source 30 x 15, a 5 x 4 rectangle.
  struct Case {
    const char* what;
    uint16_t destination_x, destination_y, source_x, source_y;
    bool copies;
  };
  // Each edge is tried at the last position that fits and one pixel further: 25 + 5 = 30 fits the
  // source's width, 26 + 5 = 31 does not. In 16 bits 65535 + 5 would become 4 and seem to fit.
  const Case cases[] = {
      {"well inside", 3, 2, 4, 5, true},
      {"ending at the source's right edge", 0, 0, 25, 0, true},
      {"one pixel past the source's right edge", 0, 0, 26, 0, false},
      {"ending at the source's bottom edge", 0, 0, 0, 11, true},
      {"one row past the source's bottom", 0, 0, 0, 12, false},
      {"ending at the destination's right edge", 15, 0, 0, 0, true},
      {"one pixel past the destination's right edge", 16, 0, 0, 0, false},
      {"ending at the destination's bottom edge", 0, 6, 0, 0, true},
      {"one row past the destination's bottom", 0, 7, 0, 0, false},
      {"a sum that would wrap in 16 bits", 0, 0, 65535, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> source(30 * 15);
    // The source has no 0, so a 0 in the destination means a pixel that was not written.
    for (uint32_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i % 250 + 1);
    std::vector<uint8_t> destination(20 * 10, 0);
    copy_rect_between(destination.data(), source.data(), 20, 10, 30, 15, c.destination_x,
                      c.destination_y, c.source_x, c.source_y, 5, 4);
    for (uint32_t y = 0; y < 10; ++y) {
      for (uint32_t x = 0; x < 20; ++x) {
        const bool inside = c.copies && x >= c.destination_x && x < c.destination_x + 5u &&
                            y >= c.destination_y && y < c.destination_y + 4u;
        // The source is indexed only for pixels that should be copied, so refused positions such
        // as 65535 are never looked up. In the first case destination (7, 5) comes from source (8,
        // 8), index 248.
        const uint8_t expected =
            inside ? source[(c.source_y + y - c.destination_y) * 30 + c.source_x + x - c.destination_x] : 0;
        ASSERT_EQ(destination[y * 20 + x], expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace raster_test
