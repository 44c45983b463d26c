// The fonts in force: the fields of the selected Hangul, ASCII and symbol fonts, and the vertical
// offsets that put Hangul and ASCII glyphs of different heights on one bottom line.
//
// Selection copies a registered font's fields here; the glyph drawing, the exit dialog's layout
// and the line editor read these fields directly.
#pragma once

#include <cstdint>

struct CurrentFonts {
  const uint8_t* hangul_font_data = nullptr;
  uint8_t hangul_font_type = 0;
  uint8_t hangul_glyph_width = 0;
  uint8_t hangul_glyph_height = 0;
  uint8_t hangul_initial_sets = 0;
  uint8_t hangul_medial_sets = 0;
  uint8_t hangul_final_sets = 0;

  const uint8_t* ascii_font_data = nullptr;
  uint8_t ascii_font_type = 0;
  uint8_t ascii_glyph_width = 0;
  uint8_t ascii_glyph_height = 0;
  uint8_t ascii_capital_width = 0;
  uint8_t ascii_capital_height = 0;

  const uint8_t* symbol_font_data = nullptr;
  uint8_t symbol_font_type = 0;
  uint8_t symbol_glyph_width = 0;
  uint8_t symbol_glyph_height = 0;

  // Rows added to y of every Hangul glyph and of every ASCII glyph (capitals included); set by
  // update_baseline_offsets. Symbols get no offset.
  uint8_t hangul_y_offset = 0;
  uint8_t ascii_y_offset = 0;
  // 1 while the bottom-line alignment is on.
  uint8_t baseline_align = 1;

  bool operator==(const CurrentFonts&) const = default;
};

// The fonts in force; only the registry's select and alignment routines write it.
extern CurrentFonts current_fonts;
