// String drawing: advances, the three two-byte codes, bytes that start nothing, the bottom-line
// alignment of mixed strings.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/text/text_fixture.h"
#include "text/current_fonts.h"
#include "text/strings.h"

namespace text_test {
namespace {

// Solid fonts show where each glyph lands: a 16 x 32 ASCII font with 32 x 32 capitals (the file
// font's sizes), the solid built-in-size font, and a solid 16 x 16 jamo font.
class StringTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    init_font_registry();
  }
  void select_large_solid_ascii() {
    ASSERT_EQ(register_ascii_font(large_.data(), 2, 16, 32, 32, 32), 1);
    ASSERT_EQ(select_ascii_font(static_cast<uint8_t>(ascii_font_count - 1)), 1);
  }
  void select_small_solid_ascii() {
    ASSERT_EQ(register_ascii_font(small_.data(), 2, 8, 16, 8, 16), 1);
    ASSERT_EQ(select_ascii_font(static_cast<uint8_t>(ascii_font_count - 1)), 1);
  }
  void select_solid_jamo() {
    ASSERT_EQ(register_hangul_font(jamo_.data(), 2, 16, 16, 10, 4, 4), 1);
    ASSERT_EQ(select_hangul_font(static_cast<uint8_t>(hangul_font_count - 1)), 1);
  }
  void select_solid_symbols(uint8_t width) {
    ASSERT_EQ(register_symbol_font(symbols_.data(), 2, width, 16), 1);
    ASSERT_EQ(select_symbol_font(static_cast<uint8_t>(symbol_font_count - 1)), 1);
  }
  // 68 glyphs of 16 x 32 and then 26 of 32 x 32.
  std::vector<uint8_t> large_ = std::vector<uint8_t>(4352 + 26 * 128, 0xFF);
  std::vector<uint8_t> small_ = solid_font(94, 8, 16);
  std::vector<uint8_t> jamo_ = solid_font(400, 16, 16);
  std::vector<uint8_t> symbols_ = solid_font(1128, 24, 16);
};

// The columns of an image row that hold a drawn pixel.
std::vector<int> lit_columns(const Canvas& canvas, int width, int row) {
  std::vector<int> columns;
  for (int x = 0; x < width; ++x) {
    if (canvas.at(x, row) != 0) columns.push_back(x);
  }
  return columns;
}

std::vector<int> span(int from, int to) {
  std::vector<int> columns;
  for (int x = from; x < to; ++x) columns.push_back(x);
  return columns;
}

TEST_F(StringTest, TheExitCaptionIs480PixelsWideInTheFileFontsSizes) {
  select_large_solid_ascii();
  Canvas canvas(640, 40);
  draw_johab_string_in_buffer(canvas.data(), 70, 2, "To Exit, Press ESC key !");
  const std::vector<int> columns = lit_columns(canvas, 640, 20);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.front(), 70);
  EXPECT_EQ(columns.back(), 549);  // the '!' is the last 16 columns up to x = 550
  // 'T' is a capital of advance 32, 'o' follows it.
  EXPECT_EQ(canvas.at(101, 20), 1);
  EXPECT_EQ(canvas.at(102, 20), 1);
  EXPECT_EQ(canvas.at(117, 20), 1);
  EXPECT_EQ(canvas.at(118, 20), 0);  // the space
}

TEST_F(StringTest, TheExitCaptionIs192PixelsWideInTheBuiltInSizes) {
  select_small_solid_ascii();
  Canvas canvas(400, 20);
  draw_johab_string_in_buffer(canvas.data(), 70, 2, "To Exit, Press ESC key !");
  const std::vector<int> columns = lit_columns(canvas, 400, 5);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.front(), 70);
  EXPECT_EQ(columns.back(), 70 + 192 - 1);
}

TEST_F(StringTest, KscStringsKnowSyllablesAndSymbols) {
  select_small_solid_ascii();
  select_solid_jamo();
  struct Case {
    const char* name;
    const char* text;
    bool with_symbols;
    std::vector<int> columns;  // lit columns of row 10
  };
  const std::array<Case, 6> cases = {{
      {"a syllable then a letter", "\xB0\xA1" "a", false, span(10, 34)},
      {"a symbol, no symbol font", "\xA1\xA1" "a", false, span(10, 18)},
      {"a symbol with a symbol font", "\xA1\xA1" "a", true, span(10, 42)},
      {"an unknown row", "\xC9\xA1" "a", false, span(26, 34)},
      {"an unknown row before a symbol", "\xCA\xA1\xA1" "a", true, span(18, 50)},
      {"a lone syllable byte", "a\xB0", false, span(10, 18)},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    switch_to_graphics();
    current_fonts.symbol_font_data = nullptr;
    current_fonts.symbol_glyph_width = 0;
    if (c.with_symbols) select_solid_symbols(24);
    draw_ksc_string(10, 3, c.text);
    std::vector<int> columns;
    for (int x = 0; x < 640; ++x) {
      if (screen_pixel(x, 10) != 0) columns.push_back(x);
    }
    EXPECT_EQ(columns, c.columns);
  }
}

TEST_F(StringTest, BytesThatStartNothingAdvanceByTheAsciiWidth) {
  select_large_solid_ascii();
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> columns;
  };
  const std::array<Case, 4> cases = {{
      {"tab", "\x09" "a", span(26, 42)},
      {"space", " a", span(26, 42)},
      {"DEL", "\x7F" "a", span(26, 42)},
      {"escape and bell", "\x1B\x07" "a", span(42, 58)},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(100, 40);
    draw_johab_string_in_buffer(canvas.data(), 10, 2, c.text);
    EXPECT_EQ(lit_columns(canvas, 100, 20), c.columns);
  }
}

TEST_F(StringTest, ALoneHighByteEndsTheJohabString) {
  select_small_solid_ascii();
  select_solid_jamo();
  // The string ends right after its last byte, so a read past the terminator would be caught.
  const std::string text = "a\x88";
  std::vector<char> exact(text.begin(), text.end());
  exact.push_back('\0');
  Canvas canvas(100, 20);
  draw_johab_string_in_buffer(canvas.data(), 10, 2, exact.data());
  EXPECT_EQ(lit_columns(canvas, 100, 8), span(10, 18));  // the syllable names no vowel: nothing
  EXPECT_TRUE(canvas.guards_intact());
}

TEST_F(StringTest, MixedStringsPutHangulOnTheBottomLine) {
  select_large_solid_ascii();
  select_solid_jamo();
  Canvas canvas(100, 60);
  clear_baseline_align();
  draw_johab_string_in_buffer(canvas.data(), 0, 10, "\x88\x61" "a");  // 가a
  EXPECT_EQ(current_fonts.hangul_y_offset, 16);
  EXPECT_EQ(current_fonts.ascii_y_offset, 0);
  EXPECT_EQ(get_baseline_align(), 0);
  Pixels syllable;
  Pixels letter;
  for (const auto& p : canvas.lit()) (p.first < 16 ? syllable : letter).insert(p);
  ASSERT_FALSE(syllable.empty());
  EXPECT_EQ(syllable.begin()->second, 26);   // 16 rows below y
  EXPECT_EQ(syllable.rbegin()->second, 41);  // on the letter's bottom row
  EXPECT_EQ(letter.begin()->second, 10);
  EXPECT_EQ(letter.rbegin()->second, 41);
}

TEST_F(StringTest, UnmixedStringsAreNotAligned) {
  select_large_solid_ascii();
  select_solid_jamo();
  set_baseline_align();
  Canvas canvas(100, 60);
  draw_johab_string_in_buffer(canvas.data(), 0, 10, "ab");
  EXPECT_EQ(canvas.lit().begin()->second, 10);
  EXPECT_EQ(get_baseline_align(), 1);
  draw_johab_string_in_buffer(canvas.data(), 40, 10, "\x88\x61\x88\x61");
  EXPECT_EQ(current_fonts.hangul_y_offset, 0);
  EXPECT_EQ(canvas.at(40, 10), 1);

  current_fonts.hangul_y_offset = 5;
  current_fonts.ascii_y_offset = 5;
  Canvas empty(20, 20);
  draw_johab_string_in_buffer(empty.data(), 0, 0, "");
  EXPECT_TRUE(empty.lit().empty());
  EXPECT_EQ(current_fonts.hangul_y_offset, 0);
  EXPECT_EQ(current_fonts.ascii_y_offset, 0);
  EXPECT_EQ(get_baseline_align(), 1);
}

TEST_F(StringTest, IndexStringsCarryTheJamoIndices) {
  // The built-in jamo font: 가 in jamo-index code is 1, 1, 0 -> (1 << 10) | (1 << 5) | 0 | 0x8000.
  Canvas by_index(40, 20);
  draw_index_string_in_buffer(by_index.data(), 2, 2, "\x84\x20");
  Canvas by_johab(40, 20);
  draw_johab_string_in_buffer(by_johab.data(), 2, 2, "\x88\x61");
  EXPECT_FALSE(by_index.lit().empty());
  EXPECT_EQ(by_index.lit(), by_johab.lit());
}

TEST_F(StringTest, ScreenAndImageGetTheSamePixels) {
  switch_to_graphics();
  graphics_state.colour = 14;
  const char* text = "Hangul \x88\x61\xB5\xA1 mixed with \xD3\xB7 text";  // 가조, 힝
  draw_johab_string(200, 95, text);
  draw_index_string(200, 300, "\x84\x20 index");
  Canvas canvas(640, 480);
  draw_johab_string_in_buffer(canvas.data(), 200, 95, text);
  draw_index_string_in_buffer(canvas.data(), 200, 300, "\x84\x20 index");
  EXPECT_FALSE(canvas.lit().empty());
  EXPECT_EQ(lit_screen_pixels(), canvas.lit());
}

TEST_F(StringTest, AsciiGlyphsComeFromTheirBlocks) {
  // A three-block font in which only one glyph of each block is set.
  std::vector<uint8_t> font(4352 + 26 * 128, 0);
  font[('@' - '!') * 64] = 0x80;               // '@', last of the first block
  font[2048 + ('~' - '[') * 64 + 1] = 0x01;   // '~', last of the second block
  font[4352 + ('Z' - 'A') * 128 + 3] = 0x01;  // 'Z', last capital
  ASSERT_EQ(register_ascii_font(font.data(), 2, 16, 32, 32, 32), 1);
  ASSERT_EQ(select_ascii_font(1), 1);
  Canvas canvas(100, 40);
  draw_ascii_glyph_in_buffer(canvas.data(), 0, 0, '@');
  draw_ascii_glyph_in_buffer(canvas.data(), 20, 0, '~');
  draw_ascii_glyph_in_buffer(canvas.data(), 40, 0, 'Z');
  draw_ascii_glyph_in_buffer(canvas.data(), 80, 0, 'A');
  draw_ascii_glyph_in_buffer(canvas.data(), 80, 0, ' ');
  EXPECT_EQ(canvas.lit(), (Pixels{{0, 0}, {35, 0}, {71, 0}}));
}

}  // namespace
}  // namespace text_test
