#include "text/syllable.h"

#include "text/current_fonts.h"
#include "text/glyph.h"
#include "text/johab_tables.h"
#include "text/ksc_to_johab_table.h"

SyllableGlyphs choose_syllable_glyphs(uint8_t initial, uint8_t medial, uint8_t final) {
  SyllableGlyphs glyphs;
  const bool has_final = final != 0;
  const bool known_initial = initial <= INITIAL_COUNT;
  const bool known_medial = medial <= MEDIAL_COUNT;

  // The vowel decides the initial's set; an unknown vowel leaves the initial undrawn.
  if (known_medial && known_initial) {
    const uint8_t set = has_final ? initial_set_with_final[medial] : initial_set_without_final[medial];
    if (set != SET_NOT_DRAWN) {
      const auto glyph = static_cast<uint16_t>(glyph_set_base[set] + initial);
      // Glyph 0 is the blank first glyph of initial set 0: nothing to draw.
      if (glyph != 0) glyphs.initial = glyph;
    }
  }
  // The initial consonant decides the vowel's set; an unknown consonant leaves the vowel undrawn.
  if (known_initial && known_medial) {
    const uint8_t set = has_final ? medial_set_with_final[initial] : medial_set_without_final[initial];
    glyphs.medial = static_cast<uint16_t>(glyph_set_base[INITIAL_SETS + set] + medial);
  }
  // A final needs a vowel to sit under.
  if (has_final && known_medial && medial != 0 && final <= FINAL_COUNT) {
    const uint8_t set = final_set_for_medial[medial];
    glyphs.final = static_cast<uint16_t>(glyph_set_base[INITIAL_SETS + MEDIAL_SETS + set] + final);
  }
  return glyphs;
}

namespace {

template <typename DrawGlyph>
void compose(uint16_t x, uint16_t y, uint8_t initial, uint8_t medial, uint8_t final,
             DrawGlyph draw) {
  const SyllableGlyphs glyphs = choose_syllable_glyphs(initial, medial, final);
  const auto row = static_cast<uint16_t>(y + current_fonts.hangul_y_offset);
  for (const uint16_t glyph : {glyphs.initial, glyphs.medial, glyphs.final}) {
    if (glyph != NO_GLYPH) draw(x, row, glyph);
  }
}

}  // namespace

void compose_syllable(uint16_t x, uint16_t y, uint8_t initial, uint8_t medial, uint8_t final) {
  compose(x, y, initial, medial, final, [](uint16_t gx, uint16_t gy, uint16_t glyph) {
    draw_glyph(current_fonts.hangul_font_data, gx, gy, glyph, current_fonts.hangul_glyph_width,
               current_fonts.hangul_glyph_height);
  });
}

// The glyphs share the colour and the cell, so they are drawn in one pass over the cell's rows.
void compose_syllable_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t initial,
                                uint8_t medial, uint8_t final) {
  const SyllableGlyphs chosen = choose_syllable_glyphs(initial, medial, final);
  uint16_t glyphs[MAX_OVERLAID_GLYPHS];
  int count = 0;
  for (const uint16_t glyph : {chosen.initial, chosen.medial, chosen.final}) {
    if (glyph != NO_GLYPH) glyphs[count++] = glyph;
  }
  draw_overlaid_glyphs_in_buffer(buffer, current_fonts.hangul_font_data, x,
                                 static_cast<uint16_t>(y + current_fonts.hangul_y_offset), glyphs, count,
                                 current_fonts.hangul_glyph_width, current_fonts.hangul_glyph_height);
}

void draw_ksc_syllable(uint16_t x, uint16_t y, uint8_t b1, uint8_t b2) {
  if (!is_ksc_syllable(b1, b2)) return;
  const uint16_t code = ksc_to_johab_table[ksc_syllable_number(b1, b2)];
  compose_syllable(x, y, johab_initial_index[(code >> 10) & 0x1F],
                   johab_medial_index[(code >> 5) & 0x1F], johab_final_index[code & 0x1F]);
}
