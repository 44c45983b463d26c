// Strings that mix single-byte ASCII characters with two-byte Korean characters, drawn with the
// current fonts at the pen position, the pen moving right by each character's advance.
//
// Every string operation turns the bottom-line alignment on for a mixed string and off for any
// other while it draws, and leaves baseline_align as it found it (the offsets stay as computed).
// A byte that starts no character the operation knows draws nothing and advances
// ascii_glyph_width. Coordinates are the top-left corner of the first cell; the pen moves in
// 16 bits.
//
// They expect the font registry initialised (a current ASCII font; Hangul characters need a
// current Hangul font, symbols a symbol font) and draw in graphics_state.colour. The screen forms
// draw through put_pixel (the bank rule of display/screen.h) and drop pixels off the screen; the
// forms with a buffer draw into a large image under the bounds rule at PixelBuffer.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// Two-byte characters: KS C 5601 syllables (rows 0xB0..0xC8) and symbols (rows 0xA1..0xAC).
void draw_ksc_string(uint16_t x, uint16_t y, const char* string);
// Two-byte characters: Johab codes, any byte of 0x80 and above with the byte after it.
void draw_johab_string(uint16_t x, uint16_t y, const char* string);
// Two-byte characters: jamo-index codes (the Johab bit layout holding the jamo indices).
void draw_index_string(uint16_t x, uint16_t y, const char* string);
// draw_johab_string and draw_index_string into a large image.
void draw_johab_string_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, const char* string);
void draw_index_string_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, const char* string);

// One character of 0x20..0x7E from the current ASCII font at row y + ascii_y_offset; the space
// draws nothing. The line editor draws its typed letters with it.
void draw_ascii_glyph(uint16_t x, uint16_t y, uint8_t character);
// The same into a large image.
void draw_ascii_glyph_in_buffer(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t character);
// The KS C 5601 symbol b1 b2 (b1 in 0xA1..0xAC, b2 in 0xA1..0xFE) from the current symbol font,
// without vertical offset. Draws nothing while no symbol font is current.
void draw_symbol_glyph(uint16_t x, uint16_t y, uint8_t b1, uint8_t b2);
