// The font registry: one table of fonts for each kind (Hangul jamo fonts, ASCII fonts, symbol
// fonts), the selection that makes one font of each kind current, and the text metrics kept with
// the current fonts.
//
// A font of width w and height h is h rows of w/8 bytes a glyph, top row first, the leftmost pixel
// in the most significant bit; its glyphs lie back to back. The registry only points at the glyph
// data, it never owns or frees it.
#pragma once

#include <cstdint>

#include "text/current_fonts.h"

// Type codes that registration accepts; every font the program registers is FONT_TYPE_BITMAP.
constexpr uint8_t FONT_TYPE_BITMAP = 2;
constexpr uint8_t FONT_TYPE_16 = 16;

// Each table has 256 slots, of which 255 can be filled: a count of 255 means full.
constexpr int FONT_TABLE_SLOTS = 256;
constexpr uint8_t FONT_TABLE_FULL = 255;

struct HangulFontSlot {
  const uint8_t* data = nullptr;  // null marks an empty slot
  uint8_t type = 0;
  uint8_t width = 0;  // also the advance of one syllable
  uint8_t height = 0;
  uint8_t initial_sets = 0;
  uint8_t medial_sets = 0;
  uint8_t final_sets = 0;
};

struct AsciiFontSlot {
  const uint8_t* data = nullptr;
  uint8_t type = 0;
  uint8_t width = 0;  // every glyph but A-Z; also their advance
  uint8_t height = 0;
  uint8_t capital_width = 0;  // A-Z
  uint8_t capital_height = 0;
};

struct SymbolFontSlot {
  const uint8_t* data = nullptr;
  uint8_t type = 0;
  uint8_t width = 0;
  uint8_t height = 0;
};

// The three tables of registered fonts, filled from slot 0 on.
extern HangulFontSlot hangul_font_table[FONT_TABLE_SLOTS];
extern AsciiFontSlot ascii_font_table[FONT_TABLE_SLOTS];
extern SymbolFontSlot symbol_font_table[FONT_TABLE_SLOTS];
// The number of the next free slot of each table.
extern uint8_t hangul_font_count;
extern uint8_t ascii_font_count;
extern uint8_t symbol_font_count;

// Empties the tables, registers and selects the built-in jamo and ASCII fonts, sets the line
// editor to English input, records SERVICE_FONTS and installs the keyboard handler. Called once
// by the demonstration's start-up before any other font operation.
void init_font_registry();
// Clears SERVICE_FONTS; the fonts and the current-font state stay as they are.
void close_font_registry();

// Put the arguments in the next free slot of the kind's table (Hangul, ASCII, symbol): 1, or 0
// when the table is full or the type is neither 2 nor 16 (nothing changes then). The data must
// stay in place while the font is registered.
int register_hangul_font(const uint8_t* data, uint8_t type, uint8_t width, uint8_t height,
                         uint8_t initial_sets, uint8_t medial_sets, uint8_t final_sets);
int register_ascii_font(const uint8_t* data, uint8_t type, uint8_t width, uint8_t height,
                        uint8_t capital_width, uint8_t capital_height);
int register_symbol_font(const uint8_t* data, uint8_t type, uint8_t width, uint8_t height);

// Make the font of the slot current for its kind (its fields copied into current_fonts): 1, or 0
// when the slot is empty (the current font stays).
int select_hangul_font(uint8_t slot);
int select_ascii_font(uint8_t slot);
int select_symbol_font(uint8_t slot);

// Sets the two vertical offsets from the current fonts: with the alignment on, the shorter kind
// of glyph (Hangul, or ASCII with its capitals) moves down onto the bottom line of the taller.
// Every string drawing calls it first; so does the line editor.
void update_baseline_offsets();
// Turn the bottom-line alignment on (baseline_align 1) and off (0); the offsets are computed
// again only by the next update_baseline_offsets.
void set_baseline_align();
void clear_baseline_align();
// Returns baseline_align: 1 while the alignment is on, else 0.
uint8_t get_baseline_align();

// True when the NUL-terminated string holds both single-byte characters (0x20..0x7E) and
// two-byte characters (a byte outside that range and whatever byte follows it).
bool is_mixed_text(const char* string);

// Returns the registry, the current fonts and the input mode to their state at program start.
// The program itself never needs it; test fixtures call it at power-on.
void reset_font_registry();
