/*
 * Walks a string from left to right, decides at each position whether one or two bytes form a
 * character, draws it and moves the pen. The string functions differ only in the pair code and the
 * target they hand to draw_string, which tries draw_pair first and falls back to a single byte.
 * Glyph data, sizes and offsets come from current_fonts, so the fonts must be selected beforehand.
 * The single-glyph functions also work alone, but then use the vertical offset as it was last
 * computed.
 */
#include "text/strings.h"

#include <cstring>

#include "text/current_fonts.h"
#include "text/font_registry.h"
#include "text/glyph.h"
#include "text/johab_tables.h"
#include "text/ksc_to_johab_table.h"
#include "text/syllable.h"

namespace {

// Where an ASCII character's glyph lies in the current ASCII font. A font whose capitals have
// the size of its other glyphs is one block of 94 glyphs; otherwise three blocks follow each
// other: '!'..'@' (32 glyphs), '['..'~' (36 glyphs, 4*w*h bytes in) and the capitals (17*w*h/2
// bytes in, 68 glyphs of w x h, with their own size).
struct AsciiGlyph {
  const uint8_t* block;
  // Counted from the start of block, not from the start of the font.
  uint16_t glyph;
  uint8_t width;
  uint8_t height;
};

bool find_ascii_glyph(uint8_t c, AsciiGlyph& found) {
  const CurrentFonts& f = current_fonts;
  if (f.ascii_font_data == nullptr || c < 0x21 || c > 0x7E) return false;
  const uint32_t w = f.ascii_glyph_width;
  const uint32_t h = f.ascii_glyph_height;
  const bool one_block = f.ascii_glyph_width == f.ascii_capital_width &&
                         f.ascii_glyph_height == f.ascii_capital_height;
  if (one_block || c < 'A') {
    found = {f.ascii_font_data, static_cast<uint16_t>(c - 0x21), f.ascii_glyph_width, f.ascii_glyph_height};
  } else if (c <= 'Z') {
    // The 68 glyphs before the capitals take w * h / 8 bytes each, or 17 * w * h / 2 together: for
    // 8 x 16, 68 * 16 = 1088. Multiplying first keeps the half that 17 / 2 would lose.
    found = {f.ascii_font_data + static_cast<uint16_t>(17 * w * h / 2), static_cast<uint16_t>(c - 'A'),
             f.ascii_capital_width, f.ascii_capital_height};
  } else {
    found = {f.ascii_font_data + static_cast<uint16_t>(4 * w * h), static_cast<uint16_t>(c - '['),
             f.ascii_glyph_width, f.ascii_glyph_height};
  }
  return true;
}

// Must agree with the width find_ascii_glyph gives, or neighbouring glyphs would overlap or gap.
// The space, which has no glyph, advances like a small letter.
uint8_t ascii_advance(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? current_fonts.ascii_capital_width : current_fonts.ascii_glyph_width;
}

bool is_printable(uint8_t c) { return c >= 0x20 && c <= 0x7E; }

// Johab fields pass through the index tables; jamo_index fields are already indices.
enum class PairCode { ksc, johab, jamo_index };

// The drawing target of a string: the screen, or a memory image.
struct ScreenTarget {
  void ascii(uint16_t x, uint16_t y, uint8_t c) const { draw_ascii_glyph(x, y, c); }
  void syllable(uint16_t x, uint16_t y, uint8_t i, uint8_t m, uint8_t f) const {
    compose_syllable(x, y, i, m, f);
  }
};

struct BufferTarget {
  PixelBuffer buffer;
  void ascii(uint16_t x, uint16_t y, uint8_t c) const { draw_ascii_glyph_in_buffer(buffer, x, y, c); }
  void syllable(uint16_t x, uint16_t y, uint8_t i, uint8_t m, uint8_t f) const {
    compose_syllable_in_buffer(buffer, x, y, i, m, f);
  }
};

// Handles the two-byte character b1 b2 at the pen; false when b1 begins none in this code.
template <typename Target>
bool draw_pair(const Target& target, PairCode code, uint16_t pen, uint16_t y, uint8_t b1, uint8_t b2,
               uint8_t& advance) {
  // This branch draws on the screen without using the target, so ksc may be paired only with
  // ScreenTarget.
  if (code == PairCode::ksc) {
    if (is_ksc_syllable(b1, b2)) {
      draw_ksc_syllable(pen, y, b1, b2);
      advance = current_fonts.hangul_glyph_width;
      return true;
    }
    if (b1 >= 0xA1 && b1 <= 0xAC && b2 >= 0xA1 && b2 <= 0xFE) {
      draw_symbol_glyph(pen, y, b1, b2);
      advance = current_fonts.symbol_glyph_width;
      return true;
    }
    // Only b1 is then consumed, and b2 is examined afresh as the start of the next character.
    return false;
  }
  if (b1 < 0x80) return false;
  // The 16 bits are a set top bit, then 5 bits each for initial, medial and final, the medial
  // straddling the bytes. For 0x88 0x61 the fields are 2, 3 and 1, which the Johab tables turn
  // into indices 1, 1 and 0: ㄱ, ㅏ and no final.
  const auto initial = static_cast<uint8_t>((b1 >> 2) & 0x1F);
  const auto medial = static_cast<uint8_t>(((b1 & 3) << 3) | (b2 >> 5));
  const auto final = static_cast<uint8_t>(b2 & 0x1F);
  if (code == PairCode::johab) {
    target.syllable(pen, y, johab_initial_index[initial], johab_medial_index[medial],
                    johab_final_index[final]);
  } else {
    // The same syllable is 0x84 0x20 in this code, its fields being 1, 1 and 0 directly.
    target.syllable(pen, y, initial, medial, final);
  }
  advance = current_fonts.hangul_glyph_width;
  return true;
}

// The frame that the five string operations share.
template <typename Target>
void draw_string(const Target& target, PairCode code, uint16_t x, uint16_t y, const char* string) {
  const uint8_t kept_align = current_fonts.baseline_align;
  // The flag must be set before update_baseline_offsets, which computes the offsets from it.
  current_fonts.baseline_align = is_mixed_text(string) ? 1 : 0;
  update_baseline_offsets();

  const auto* bytes = reinterpret_cast<const uint8_t*>(string);
  const std::size_t length = std::strlen(string);
  uint16_t pen = x;
  for (std::size_t i = 0; i < length;) {
    const uint8_t b1 = bytes[i];
    // The terminator serves as the second byte of a pair that the string cuts short.
    const uint8_t b2 = bytes[i + 1];
    uint8_t advance = 0;
    if (draw_pair(target, code, pen, y, b1, b2, advance)) {
      // A pair cut short at the last byte takes i to length + 1, past the terminator, so the loop
      // must test with < and not !=.
      i += 2;
    } else {
      if (is_printable(b1)) target.ascii(pen, y, b1);
      advance = is_printable(b1) ? ascii_advance(b1) : current_fonts.ascii_glyph_width;
      i += 1;
    }
    pen = static_cast<uint16_t>(pen + advance);
  }

  current_fonts.baseline_align = kept_align;
}

}  // namespace

void draw_ksc_string(uint16_t x, uint16_t y, const char* string) {
  draw_string(ScreenTarget{}, PairCode::ksc, x, y, string);
}

void draw_johab_string(uint16_t x, uint16_t y, const char* string) {
  draw_string(ScreenTarget{}, PairCode::johab, x, y, string);
}

void draw_index_string(uint16_t x, uint16_t y, const char* string) {
  draw_string(ScreenTarget{}, PairCode::jamo_index, x, y, string);
}

void draw_johab_string_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, const char* string) {
  draw_string(BufferTarget{buffer}, PairCode::johab, x, y, string);
}

void draw_index_string_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, const char* string) {
  draw_string(BufferTarget{buffer}, PairCode::jamo_index, x, y, string);
}

void draw_ascii_glyph(uint16_t x, uint16_t y, uint8_t character) {
  AsciiGlyph g{};
  if (!find_ascii_glyph(character, g)) return;
  draw_glyph(g.block, x, static_cast<uint16_t>(y + current_fonts.ascii_y_offset), g.glyph, g.width, g.height);
}

void draw_ascii_glyph_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t character) {
  AsciiGlyph g{};
  if (!find_ascii_glyph(character, g)) return;
  draw_glyph_in_buffer(buffer, g.block, x, static_cast<uint16_t>(y + current_fonts.ascii_y_offset),
                       g.glyph, g.width, g.height);
}

void draw_symbol_glyph(uint16_t x, uint16_t y, uint8_t b1, uint8_t b2) {
  if (current_fonts.symbol_font_data == nullptr) return;
  if (b1 < 0xA1 || b1 > 0xAC || b2 < 0xA1 || b2 > 0xFE) return;
  // Rows of 94 symbols: 0xA1 0xA1 is glyph 0, 0xA2 0xA1 is 94 and 0xAC 0xFE is 11 * 94 + 93 =
  // 1127. The range test above keeps both differences from going negative, which the 16-bit cast
  // would turn into large glyph numbers.
  const auto glyph = static_cast<uint16_t>((b1 - 0xA1) * 94 + (b2 - 0xA1));
  draw_glyph(current_fonts.symbol_font_data, x, y, glyph, current_fonts.symbol_glyph_width,
             current_fonts.symbol_glyph_height);
}
