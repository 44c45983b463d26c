// The glyph primitive: bit order, placement in images, transparency, and pixels that fall off
// the image or the screen.
#include <array>
#include <vector>

#include "tests/text/text_fixture.h"
#include "text/glyph.h"

namespace text_test {
namespace {

using GlyphTest = TextTest;

// A 16x16 glyph whose first row is the two given bytes and whose other rows are blank.
std::array<uint8_t, 32> first_row_glyph(uint8_t left, uint8_t right) {
  // The braces zero all 32 bytes; without them rows 1 to 15 would hold indeterminate values.
  std::array<uint8_t, 32> glyph{};
  glyph[0] = left;
  glyph[1] = right;
  return glyph;
}

TEST_F(GlyphTest, TheMostSignificantBitIsTheLeftmostPixel) {
  struct Case {
    uint8_t left, right;
    Pixels expected;
  };
  Pixels full_row;
  for (int x = 5; x < 21; ++x) full_row.insert({x, 3});
  // Bit 7 of the left byte is column 0, drawn at x = 5, and bit 0 of the right byte is column 15,
  // at x = 20. The third case lights columns 7 and 8, the two sides of the byte boundary, at x =
  // 12 and 13.
  const std::array<Case, 3> cases = {{
      {0x80, 0x01, {{5, 3}, {20, 3}}},
      {0xFF, 0xFF, full_row},
      {0x01, 0x80, {{12, 3}, {13, 3}}},
  }};
  for (const Case& c : cases) {
    const auto glyph = first_row_glyph(c.left, c.right);
    Canvas canvas(32, 24);
    graphics_state.colour = 7;
    draw_glyph_in_buffer(canvas.data(), glyph.data(), 5, 3, 0, 16, 16);
    EXPECT_EQ(canvas.lit(), c.expected) << int{c.left} << ' ' << int{c.right};
  }
}

TEST_F(GlyphTest, AFullRowAtThreeTwoFillsBytes83To98) {
  const auto glyph = first_row_glyph(0xFF, 0xFF);
  Canvas canvas(40, 20);
  graphics_state.colour = 1;
  // Row 2 of a 40-pixel-wide image starts at byte 80, so x = 3 is byte 83 and the sixteenth pixel
  // is byte 98.
  draw_glyph_in_buffer(canvas.data(), glyph.data(), 3, 2, 0, 16, 16);
  for (int i = 0; i < 40 * 20; ++i) {
    EXPECT_EQ(canvas.data()[i], i >= 83 && i <= 98 ? 1 : 0) << i;
  }
}

TEST_F(GlyphTest, ClearBitsLeaveTheImageAsItWas) {
  // 0xA5 is 1010 0101 in binary, which sets columns 0, 2, 5 and 7.
  const auto glyph = first_row_glyph(0xA5, 0x00);
  Canvas canvas(16, 4);
  // A background of 3 shows the difference between a pixel left alone and one overwritten with 0.
  std::fill(canvas.data(), canvas.data() + 64, uint8_t{3});
  graphics_state.colour = 8;
  draw_glyph_in_buffer(canvas.data(), glyph.data(), 0, 0, 0, 16, 16);
  const std::array<uint8_t, 8> row = {8, 3, 8, 3, 3, 8, 3, 8};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.at(x, 0), row[x]) << x;
  for (int x = 8; x < 16; ++x) EXPECT_EQ(canvas.at(x, 0), 3) << x;
}

TEST_F(GlyphTest, GlyphsFollowEachOtherInTheirBlock) {
  // Three glyphs of 24 x 3: glyph 2 starts 3 * 3 * 2 = 18 bytes in.
  std::vector<uint8_t> block(27, 0);
  block[18] = 0x80;  // glyph 2, row 0, column 0
  block[26] = 0x01;  // glyph 2, row 2, column 23
  Canvas canvas(30, 5);
  // The pixel at column 23, row 2 of the glyph lands at 2 + 23 = 25, 1 + 2 = 3.
  draw_glyph_in_buffer(canvas.data(), block.data(), 2, 1, 2, 24, 3);
  EXPECT_EQ(canvas.lit(), (Pixels{{2, 1}, {25, 3}}));
}

TEST_F(GlyphTest, PixelsOffTheImageAreDropped) {
  const std::vector<uint8_t> solid = solid_font(1, 16, 16);
  Canvas canvas(20, 10);
  draw_glyph_in_buffer(canvas.data(), solid.data(), 12, 4, 0, 16, 16);
  EXPECT_TRUE(canvas.guards_intact());
  EXPECT_EQ(canvas.lit().size(), 8u * 6u);  // columns 12..19, rows 4..9
  // If these positions wrapped at 16 bits, column 6 would come to 65530 + 6 = 65536, that is 0,
  // and part of the glyph would appear at the top left. The unchanged count rules that out.
  draw_glyph_in_buffer(canvas.data(), solid.data(), 65530, 65530, 0, 16, 16);
  EXPECT_TRUE(canvas.guards_intact());
  EXPECT_EQ(canvas.lit().size(), 8u * 6u);
}

TEST_F(GlyphTest, PixelsOffTheScreenAreDropped) {
  // draw_glyph takes no image and draws on the screen, so graphics mode has to be on first.
  switch_to_graphics();
  const std::vector<uint8_t> solid = solid_font(1, 16, 16);
  graphics_state.colour = 5;
  draw_glyph(solid.data(), 632, 472, 0, 16, 16);
  const Pixels lit = lit_screen_pixels();
  EXPECT_EQ(lit.size(), 8u * 8u);
  // The set is ordered by x and then y, so its first and last elements are opposite corners; with
  // 64 pixels in all they fix the whole 8 x 8 square.
  EXPECT_EQ(*lit.begin(), std::make_pair(632, 472));
  EXPECT_EQ(*lit.rbegin(), std::make_pair(639, 479));
}

TEST_F(GlyphTest, ScreenAndImageGetTheSamePixels) {
  switch_to_graphics();
  std::vector<uint8_t> pattern(32);
  // The uneven bytes give rows that differ from one another, so a shifted or mirrored row would
  // not pass unnoticed.
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 37 + 11);
  graphics_state.colour = 4;
  // Across the end of bank 0 (row 102, column 255) and of bank 1 (row 204, column 511).
  draw_glyph(pattern.data(), 250, 95, 0, 16, 16);
  // Row 204, column 511 is byte 204 * 640 + 511 = 131,071, the last of bank 1. The glyph covers
  // columns 500 to 515, so that row is split between two banks.
  draw_glyph(pattern.data(), 500, 198, 0, 16, 16);
  Canvas canvas(640, 480);
  draw_glyph_in_buffer(canvas.data(), pattern.data(), 250, 95, 0, 16, 16);
  draw_glyph_in_buffer(canvas.data(), pattern.data(), 500, 198, 0, 16, 16);
  EXPECT_EQ(lit_screen_pixels(), canvas.lit());
}

TEST_F(GlyphTest, OverlaidGlyphsEqualGlyphsDrawnInTurn) {
  std::vector<uint8_t> block(5 * 32);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 53 + 7);
  // The indices are out of order and leave out glyph 0, so each one must be looked up by its own
  // number.
  const uint16_t glyphs[3] = {4, 1, 3};
  // In an image 32 wide, 16 is the last x at which the glyph fits whole; 20, 25 and 31 cut it, 31
  // leaving one column, and 40 is entirely outside.
  for (const int x : {0, 9, 16, 20, 25, 31, 40}) {
    SCOPED_TRACE(x);
    Canvas overlaid(32, 20);
    std::fill(overlaid.data(), overlaid.data() + 32 * 20, uint8_t{2});
    graphics_state.colour = 6;
    draw_overlaid_glyphs_in_buffer(overlaid.data(), block.data(), static_cast<uint16_t>(x), 5, glyphs, 3, 16, 16);
    Canvas in_turn(32, 20);
    std::fill(in_turn.data(), in_turn.data() + 32 * 20, uint8_t{2});
    for (const uint16_t glyph : glyphs) {
      draw_glyph_in_buffer(in_turn.data(), block.data(), static_cast<uint16_t>(x), 5, glyph, 16, 16);
    }
    EXPECT_EQ(overlaid.lit(), in_turn.lit());
    // lit() gives positions without colours, so the pixel values are compared too.
    for (int y = 0; y < 20; ++y) {
      for (int column = 0; column < 32; ++column) ASSERT_EQ(overlaid.at(column, y), in_turn.at(column, y));
    }
    EXPECT_TRUE(overlaid.guards_intact());
  }
}

TEST_F(GlyphTest, BlockOffsetsWrapAt64K) {
  // Glyph 2048 of 16 x 16 starts 65,536 bytes in, which the 16-bit offsets make byte 0.
  std::vector<uint8_t> block(65536 + 32, 0);
  block[0] = 0x80;
  // An offset that did not wrap would read this byte and light column 7 instead of column 0. The
  // extra 32 bytes keep that read inside the block.
  block[65536] = 0x01;
  Canvas canvas(16, 16);
  draw_glyph_in_buffer(canvas.data(), block.data(), 0, 0, 2048, 16, 16);
  EXPECT_EQ(canvas.lit(), (Pixels{{0, 0}}));
}

}  // namespace
}  // namespace text_test
