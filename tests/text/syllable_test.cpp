// Composition of syllables: which glyph of which set each jamo takes, drawn on the screen and
// into images.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/text/text_fixture.h"
#include "text/current_fonts.h"
#include "text/johab_tables.h"
#include "text/ksc_to_johab_table.h"
#include "text/syllable.h"

namespace text_test {
namespace {

// With a jamo font whose glyphs show their own numbers, the pixels a syllable draws list the
// glyphs it drew.
class SyllableTest : public TextTest {
 protected:
  // The base SetUp gives a fresh machine before the registry is initialised. The built-in jamo
  // font then holds index 0, so the numbered font registered here is selected as 1.
  void SetUp() override {
    TextTest::SetUp();
    init_font_registry();
    ASSERT_EQ(register_hangul_font(numbers_.data(), 2, 16, 32, 10, 4, 4), 1);
    ASSERT_EQ(select_hangul_font(1), 1);
  }
  // Turns pixels back into glyph numbers, relative to the cell's corner (4, 2). Glyph 201 has its
  // pixel at row 12, column 9, so it lands on (13, 14) and reads back as 12 * 16 + 9.
  std::set<int> glyphs_drawn(uint8_t initial, uint8_t medial, uint8_t final) {
    Canvas canvas(40, 40);
    compose_syllable_in_buffer(canvas.data(), 4, 2, initial, medial, final);
    EXPECT_TRUE(canvas.guards_intact());
    return glyph_numbers(canvas.lit(), 4, 2);
  }
  // A member, so the registered bytes still exist while the test body draws.
  std::vector<uint8_t> numbers_ = glyph_number_font();
};

// One syllable at each stage: its two KS C bytes, the johab word, the three jamo indices and the
// glyphs expected from them.
struct SyllableCase {
  const char* name;
  uint8_t b1, b2;
  uint16_t johab;
  uint8_t initial, medial, final;
  std::set<int> glyphs;
};

// The glyph numbers follow from 10 sets of 20 initials (from 0), 4 sets of 22 medials (from 200)
// and 4 sets of 28 finals (from 288). For "gak", 101 is initial 1 of set 5, 245 is medial 1 of set
// 2 and 289 is final 1 of set 0.
const std::array<SyllableCase, 5> SYLLABLES = {{
    {"ga", 0xB0, 0xA1, 0x8861, 1, 1, 0, {1, 201}},
    {"gak", 0xB0, 0xA2, 0x8862, 1, 1, 1, {101, 245, 289}},
    {"sang", 0xBB, 0xF3, 0xAC77, 10, 1, 21, {110, 267, 309}},
    {"mu", 0xB9, 0xAB, 0xA281, 7, 14, 0, {47, 236}},
    {"hing", 0xC8, 0xFE, 0xD3B7, 19, 21, 21, {119, 287, 365}},
}};

TEST_F(SyllableTest, KnownSyllablesDrawTheirGlyphs) {
  for (const SyllableCase& c : SYLLABLES) {
    SCOPED_TRACE(c.name);
    const uint16_t johab = ksc_to_johab_table[ksc_syllable_number(c.b1, c.b2)];
    EXPECT_EQ(johab, c.johab);
    // The johab word holds three five-bit codes below its top bit. 0x8861 splits into 2, 3 and 1,
    // which the tables turn into indices 1, 1 and 0.
    EXPECT_EQ(johab_initial_index[(johab >> 10) & 0x1F], c.initial);
    EXPECT_EQ(johab_medial_index[(johab >> 5) & 0x1F], c.medial);
    EXPECT_EQ(johab_final_index[johab & 0x1F], c.final);
    EXPECT_EQ(glyphs_drawn(c.initial, c.medial, c.final), c.glyphs);
  }
}

TEST_F(SyllableTest, IncompleteSyllablesDrawTheirBlankGlyphs) {
  struct Case {
    const char* name;
    uint8_t initial, medial, final;
    std::set<int> glyphs;
  };
  // Index 0 is a set's blank glyph and still counts as drawn: 200 is medial 0 of set 0, 244 medial
  // 0 of set 2. Without a vowel but with a final, neither consonant is drawn.
  const std::array<Case, 4> cases = {{
      {"a consonant alone", 1, 0, 0, {21, 200}},
      {"a vowel alone", 0, 1, 0, {201}},
      {"nothing", 0, 0, 0, {20, 200}},
      {"consonants without a vowel", 1, 0, 1, {244}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(glyphs_drawn(c.initial, c.medial, c.final), c.glyphs);
  }
}

// Indices that name no jamo draw nothing for their own jamo and, by the set-choice rules, may
// take others with them; no glyph ever falls outside the 400.
TEST_F(SyllableTest, IndicesOutOfRangeStayInsideTheFont) {
  struct Case {
    const char* name;
    uint8_t initial, medial, final;
    std::set<int> glyphs;
  };
  const std::array<Case, 7> cases = {{
      {"unknown initial", 20, 1, 0, {}},
      {"unknown initial with a final", 255, 1, 1, {289}},
      {"unknown vowel", 1, 22, 0, {}},
      {"unknown vowel with a final", 1, 255, 1, {}},
      {"unknown final", 1, 1, 28, {101, 245}},
      {"unknown final code", 1, 1, 255, {101, 245}},
      {"nothing known", 255, 255, 255, {}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(glyphs_drawn(c.initial, c.medial, c.final), c.glyphs);
  }
  // The coarse steps sample the byte range of all three indices, checking the choice alone without
  // drawing.
  for (int i = 0; i < 256; i += 5) {
    for (int m = 0; m < 256; m += 3) {
      for (int f = 0; f < 256; f += 7) {
        const SyllableGlyphs g = choose_syllable_glyphs(static_cast<uint8_t>(i), static_cast<uint8_t>(m),
                                                        static_cast<uint8_t>(f));
        for (const uint16_t glyph : {g.initial, g.medial, g.final}) {
          ASSERT_TRUE(glyph == NO_GLYPH || glyph < JAMO_FONT_GLYPHS) << i << ' ' << m << ' ' << f;
        }
      }
    }
  }
}

TEST_F(SyllableTest, TheOffsetMovesTheCellDown) {
  current_fonts.hangul_y_offset = 16;
  Canvas canvas(40, 60);
  compose_syllable_in_buffer(canvas.data(), 4, 2, 1, 1, 0);
  // The origin row is 18, the y of 2 plus the offset of 16.
  EXPECT_EQ(glyph_numbers(canvas.lit(), 4, 18), (std::set<int>{1, 201}));
}

TEST_F(SyllableTest, ScreenAndImageGetTheSamePixels) {
  switch_to_graphics();
  select_hangul_font(0);
  graphics_state.colour = 9;
  // Row 102 is where bank 0 ends at 640 pixels a row: the cell straddles the bank boundary.
  draw_ksc_syllable(250, 95, 0xB0, 0xA2);  // 각
  // Byte 65536 is row 102, column 256, inside the cell's columns 250 to 265. The image has no
  // banks, so it serves as the reference.
  Canvas canvas(640, 480);
  compose_syllable_in_buffer(canvas.data(), 250, 95, 1, 1, 1);
  const Pixels on_screen = lit_screen_pixels();
  EXPECT_FALSE(on_screen.empty());
  EXPECT_EQ(on_screen, canvas.lit());
  // The sets compare positions only, so the colour is checked separately.
  EXPECT_EQ(screen_pixel(on_screen.begin()->first, on_screen.begin()->second), 9);
}

}  // namespace
}  // namespace text_test
