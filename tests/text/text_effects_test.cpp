// Shadowed and outlined text.
#include <array>
#include <map>
#include <vector>

#include "tests/text/text_fixture.h"
#include "text/current_fonts.h"
#include "text/strings.h"
#include "text/text_effects.h"

namespace text_test {
namespace {

class TextEffectsTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    init_font_registry();
    switch_to_graphics();
  }
  // The screen's non-zero pixels with their colours.
  static std::map<std::pair<int, int>, uint8_t> coloured_pixels() {
    std::map<std::pair<int, int>, uint8_t> pixels;
    for (const auto& p : lit_screen_pixels()) pixels[p] = screen_pixel(p.first, p.second);
    return pixels;
  }
};

TEST_F(TextEffectsTest, TheShadowLiesOneRightAndOneDownInColour23) {
  graphics_state.colour = 11;
  draw_shadow_text(100, 50, "Hi");
  EXPECT_EQ(graphics_state.colour, 11);

  // Draw the same text alone to know where its pixels go.
  const auto effect = coloured_pixels();
  clear_screen(0);
  draw_johab_string(100, 50, "Hi");
  const Pixels text = lit_screen_pixels();
  ASSERT_FALSE(text.empty());
  for (const auto& [p, colour] : effect) {
    EXPECT_EQ(colour, text.count(p) != 0 ? 11 : 23) << p.first << ',' << p.second;
  }
  for (const auto& p : shifted(text, 1, 1)) {
    EXPECT_NE(effect.count(p), 0u) << p.first << ',' << p.second;
  }
}

// A solid 8 x 16 glyph drawn at (1, 1) of a 10 x 18 image: its right column marks column 9, its
// bottom row row 17, its left column column 0 and its top row row 0, each pixel only the first
// free neighbour in the order right, below, left, above.
TEST_F(TextEffectsTest, AnOutlinedLetterFillsItsTenByEighteenImage) {
  const std::vector<uint8_t> solid = solid_font(94, 8, 16);
  ASSERT_EQ(register_ascii_font(solid.data(), 2, 8, 16, 8, 16), 1);
  ASSERT_EQ(select_ascii_font(1), 1);
  graphics_state.colour = 9;
  graphics_state.buffer_width = 640;
  graphics_state.buffer_height = 480;

  draw_outlined_text(200, 100, "I");

  std::map<std::pair<int, int>, uint8_t> expected;
  for (int y = 1; y <= 16; ++y) {
    if (y < 16) expected[{200 + 0, 100 + y}] = 20;  // the bottom-left pixel marks below instead
    expected[{200 + 9, 100 + y}] = 23;
  }
  for (int x = 1; x <= 7; ++x) expected[{200 + x, 100 + 17}] = 23;
  for (int x = 2; x <= 7; ++x) expected[{200 + x, 100 + 0}] = 20;
  EXPECT_EQ(coloured_pixels(), expected);
  EXPECT_EQ(graphics_state.colour, 9);
  EXPECT_EQ(graphics_state.buffer_width, 640);
  EXPECT_EQ(graphics_state.buffer_height, 480);
}

TEST_F(TextEffectsTest, TheEdgePassMarksATwoByTwoBlock) {
  // Every glyph is a 2 x 2 block in its top-left corner.
  std::vector<uint8_t> block(94 * 16, 0);
  for (int g = 0; g < 94; ++g) block[g * 16] = block[g * 16 + 1] = 0xC0;
  ASSERT_EQ(register_ascii_font(block.data(), 2, 8, 16, 8, 16), 1);
  ASSERT_EQ(select_ascii_font(1), 1);
  draw_outlined_text(300, 200, "a");
  const std::map<std::pair<int, int>, uint8_t> expected = {
      {{300, 201}, 20}, {{303, 201}, 23}, {{301, 203}, 23}, {{303, 202}, 23}};
  EXPECT_EQ(coloured_pixels(), expected);
}

TEST_F(TextEffectsTest, NothingIsDrawnForAnEmptyStringOrWithoutMemory) {
  const std::size_t allocations = pc::live_allocations();
  draw_outlined_text(10, 10, "");
  pc::fail_allocation(0);
  draw_outlined_text(10, 10, "Text");
  pc::fail_allocation(-1);
  EXPECT_TRUE(lit_screen_pixels().empty());
  EXPECT_EQ(pc::live_allocations(), allocations);
  draw_outlined_text(10, 10, "Text");
  EXPECT_FALSE(lit_screen_pixels().empty());
  EXPECT_EQ(pc::live_allocations(), allocations);
}

TEST_F(TextEffectsTest, OutlinedMixedTextStaysInItsImage) {
  // Capitals taller than the other letters: the syllable is lowered onto their bottom line even
  // though the string holds no capital, and its marks must still come out whole.
  std::vector<uint8_t> font(4 * 8 * 16 + 26 * 24 * 3 + 1024, 0xFF);
  ASSERT_EQ(register_ascii_font(font.data(), 2, 8, 16, 24, 24), 1);
  ASSERT_EQ(select_ascii_font(1), 1);
  std::vector<uint8_t> jamo = solid_font(400, 16, 16);
  ASSERT_EQ(register_hangul_font(jamo.data(), 2, 16, 16, 10, 4, 4), 1);
  ASSERT_EQ(select_hangul_font(1), 1);
  draw_outlined_text(50, 50, "\x88\x61" "a");
  const Pixels lit = lit_screen_pixels();
  ASSERT_FALSE(lit.empty());
  // The syllable's bottom edge: 1 + 8 + 16 = row 25 of the image.
  EXPECT_EQ(screen_pixel(55, 50 + 25), 23);
}

}  // namespace
}  // namespace text_test
