// Hangul syllables composed from the jamo glyph sets of the current Hangul font.
//
// Each jamo of a syllable takes the glyph set whose shape fits its neighbours (see
// johab_tables.h); the up to three glyphs are drawn over one another in one cell, at row
// y + hangul_y_offset, in the current colour.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// The glyphs that compose a syllable, NO_GLYPH where a jamo draws nothing.
constexpr uint16_t NO_GLYPH = 0xFFFF;
struct SyllableGlyphs {
  uint16_t initial = NO_GLYPH;
  uint16_t medial = NO_GLYPH;
  uint16_t final = NO_GLYPH;
};

// The glyph of each jamo by the set-choice rules. A jamo index outside its range (JAMO_NONE from
// the code tables, or a field of a jamo-index code above 19, 21 or 27) draws nothing for that jamo,
// so every glyph lies inside the 400 glyphs of the font.
SyllableGlyphs choose_syllable_glyphs(uint8_t initial, uint8_t medial, uint8_t final);

// Draws the syllable of the three jamo indices on the screen; the line editor calls it directly.
void compose_syllable(uint16_t x, uint16_t y, uint8_t initial, uint8_t medial, uint8_t final);
// The same into an image whose rows are graphics_state.buffer_width bytes long.
void compose_syllable_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t initial,
                                uint8_t medial, uint8_t final);
// Draws the KS C 5601 syllable b1 b2 (b1 in 0xB0..0xC8, b2 in 0xA1..0xFE) on the screen.
void draw_ksc_syllable(uint16_t x, uint16_t y, uint8_t b1, uint8_t b2);
