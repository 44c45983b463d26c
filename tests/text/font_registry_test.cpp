// The font registry: start-up, registration limits, selection, baseline offsets, mixed text.
#include <array>
#include <cstring>
#include <string>

#include "input/keyboard.h"
#include "input/service_flags.h"
#include "tests/text/text_fixture.h"
#include "text/builtin_fonts.h"
#include "text/current_fonts.h"
#include "text/font_registry.h"
#include "text/input_mode.h"

namespace text_test {
namespace {

using FontRegistryTest = TextTest;

// Exercises three font tables, for Hangul, ASCII and symbols, each with its own count, and the
// shared current_fonts record that selection changes. The registry tests call init_font_registry
// first, because it puts the built-in fonts in slot 0 and sets the counts the later slot numbers
// rely on. Registering fills the next slot without making it current; selecting does that, and
// update_baseline_offsets then works from the heights of the selected fonts. The mixed-text test
// at the end needs none of this state and looks only at bytes.
TEST_F(FontRegistryTest, StartUpMakesTheBuiltInFontsCurrent) {
  // Set to the opposite of the expected value, so the check for 0 below proves that start-up
  // resets it.
  hangul_input = 1;
  init_font_registry();

  EXPECT_EQ(hangul_font_count, 1);
  EXPECT_EQ(ascii_font_count, 1);
  EXPECT_EQ(symbol_font_count, 0);
  EXPECT_EQ(current_fonts, built_in_fonts());

  EXPECT_EQ(hangul_input, 0);
  EXPECT_EQ(service_flags, SERVICE_FONTS | SERVICE_KEYBOARD);
  // Vector 9 is the PC's keyboard interrupt, so start-up must have installed the handler as well
  // as set the flag.
  EXPECT_EQ(pc::get_protected_vector(0x09).offset, pc::code_offset(keyboard_interrupt));
}

TEST_F(FontRegistryTest, CloseClearsOnlyItsServiceFlag) {
  init_font_registry();
  const CurrentFonts before = current_fonts;
  close_font_registry();
  EXPECT_EQ(service_flags, SERVICE_KEYBOARD);
  EXPECT_EQ(current_fonts, before);
  EXPECT_EQ(hangul_font_count, 1);
  EXPECT_EQ(hangul_font_table[0].data, builtin_hangul_font);
}

TEST_F(FontRegistryTest, A255thRegistrationFillsSlot254AndTheTableIsFull) {
  init_font_registry();
  static const uint8_t glyphs[32] = {};
  // There is no built-in symbol font, so registration n goes to slot n - 1 and this loop fills
  // slots 0 to 253.
  for (int n = 1; n <= 254; ++n) ASSERT_EQ(register_symbol_font(glyphs, 2, 16, 16), 1) << n;
  // Type 16 and size 24 differ from the entries before it, which lets the checks below recognise
  // slot 254.
  EXPECT_EQ(register_symbol_font(glyphs, 16, 24, 24), 1);  // the 255th
  EXPECT_EQ(symbol_font_table[254].width, 24);
  EXPECT_EQ(symbol_font_count, 255);

  EXPECT_EQ(register_symbol_font(glyphs, 2, 8, 8), 0);  // the 256th
  EXPECT_EQ(symbol_font_count, 255);
  EXPECT_EQ(symbol_font_table[255].data, nullptr);
  // Slot 255 exists in the table but holds no data, so it cannot be selected.
  EXPECT_EQ(select_symbol_font(255), 0);
  EXPECT_EQ(select_symbol_font(254), 1);
  EXPECT_EQ(current_fonts.symbol_glyph_width, 24);
  EXPECT_EQ(current_fonts.symbol_font_type, 16);
}

TEST_F(FontRegistryTest, UnknownTypesAreRefusedWithoutUsingASlot) {
  init_font_registry();
  static const uint8_t glyphs[32] = {};
  // The accepted types in these tests are 2 and 16; the list takes the neighbours of both and the
  // two ends of the byte range.
  for (const int code : {0, 1, 3, 8, 15, 17, 255}) {
    const auto type = static_cast<uint8_t>(code);
    SCOPED_TRACE(code);
    EXPECT_EQ(register_hangul_font(glyphs, type, 16, 16, 10, 4, 4), 0);
    EXPECT_EQ(register_ascii_font(glyphs, type, 8, 16, 8, 16), 0);
    EXPECT_EQ(register_symbol_font(glyphs, type, 16, 16), 0);
  }
  EXPECT_EQ(hangul_font_count, 1);
  EXPECT_EQ(ascii_font_count, 1);
  EXPECT_EQ(symbol_font_count, 0);
}

TEST_F(FontRegistryTest, SelectingAnEmptySlotKeepsTheCurrentFont) {
  init_font_registry();
  static const uint8_t glyphs[64] = {};
  ASSERT_EQ(register_ascii_font(glyphs, 2, 16, 32, 32, 32), 1);  // slot 1
  EXPECT_EQ(select_ascii_font(7), 0);
  EXPECT_EQ(select_hangul_font(7), 0);
  // Even slot 0 is empty here, since start-up registers no symbol font.
  EXPECT_EQ(select_symbol_font(0), 0);
  EXPECT_EQ(current_fonts.ascii_font_data, builtin_ascii_font);
  EXPECT_EQ(current_fonts.ascii_glyph_width, 8);
  EXPECT_EQ(current_fonts.hangul_font_data, builtin_hangul_font);
  EXPECT_EQ(current_fonts.symbol_font_data, nullptr);

  // A slot registered with a null pointer is never selectable.
  ASSERT_EQ(register_ascii_font(nullptr, 2, 24, 24, 24, 24), 1);  // slot 2
  // The refused slot has width 24, so a selection that copied the sizes before looking at the
  // pointer would show in the next check.
  EXPECT_EQ(select_ascii_font(2), 0);
  EXPECT_EQ(current_fonts.ascii_glyph_width, 8);
  EXPECT_EQ(select_ascii_font(1), 1);
  EXPECT_EQ(current_fonts.ascii_glyph_width, 16);
}

TEST_F(FontRegistryTest, BaselineOffsetsBringBothKindsOntoOneBottomLine) {
  init_font_registry();
  // The fonts are only registered, selected and measured, never drawn, so 64 bytes do for every
  // size below.
  static const uint8_t glyphs[64] = {};
  struct Case {
    const char* name;
    uint8_t ascii_height, capital_height, hangul_height, align;
    uint8_t hangul_offset, ascii_offset;
  };
  // With alignment on, the shorter kind is moved by the difference and the other gets 0. ASCII
  // counts with the taller of its two heights: in "tall capitals" that is 24, so Hangul moves by
  // 24 - 16 = 8.
  const std::array<Case, 6> cases = {{
      {"alignment off", 32, 32, 16, 0, 0, 0},
      {"built-in fonts", 16, 16, 16, 1, 0, 0},
      {"file font over the jamo font", 32, 32, 16, 1, 16, 0},
      {"tall capitals", 16, 24, 16, 1, 8, 0},
      {"taller jamo font", 16, 16, 24, 1, 0, 8},
      {"taller jamo font, alignment off", 16, 16, 24, 0, 0, 0},
  }};
  // Each case adds one font to both tables, and both start with a built-in font in slot 0, so one
  // number serves for the two.
  uint8_t slot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(register_ascii_font(glyphs, 2, 8, c.ascii_height, 8, c.capital_height), 1);
    ASSERT_EQ(select_ascii_font(slot), 1);
    ASSERT_EQ(register_hangul_font(glyphs, 2, 16, c.hangul_height, 10, 4, 4), 1);
    ASSERT_EQ(select_hangul_font(slot), 1);
    ++slot;
    // No case expects 99, so a result of 0 has to be written by the update and cannot be left
    // over.
    current_fonts.hangul_y_offset = 99;
    current_fonts.ascii_y_offset = 99;
    if (c.align) set_baseline_align(); else clear_baseline_align();
    EXPECT_EQ(get_baseline_align(), c.align);
    update_baseline_offsets();
    EXPECT_EQ(current_fonts.hangul_y_offset, c.hangul_offset);
    EXPECT_EQ(current_fonts.ascii_y_offset, c.ascii_offset);
  }
}

TEST(IsMixedText, NeedsBothKindsOfCharacter) {
  struct Case {
    const char* text;
    bool mixed;
  };
  // A first byte takes the next byte with it whatever that is, so "\x09" "ab" is one pair and the
  // single b. Some literals are split because a hex escape would otherwise swallow a following
  // letter a as another digit.
  const std::array<Case, 9> cases = {{
      {"", false},
      {"abc", false},
      {"\xB0\xA1\xB0\xA2", false},         // Hangul pairs only
      {"\xB0\xA1 \xB0\xA2", true},         // a space between them
      {"\xB0\xA1" "a", true},              // one pair and one letter
      {"a\xB0", true},                     // a lone high byte after a letter
      {"\x09\x41", false},                 // the tab takes the letter as its second byte
      {"\x09" "ab", true},                 // ... and then a single byte follows
      {"\x7F\x7F", false},                 // DEL is a first byte too
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(is_mixed_text(c.text), c.mixed) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace text_test
