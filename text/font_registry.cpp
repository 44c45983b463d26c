// Registration and selection of fonts, and the start-up and close of the font service.
#include "text/font_registry.h"

#include "input/keyboard.h"
#include "input/service_flags.h"
#include "text/builtin_fonts.h"
#include "text/input_mode.h"

HangulFontSlot hangul_font_table[FONT_TABLE_SLOTS];
AsciiFontSlot ascii_font_table[FONT_TABLE_SLOTS];
SymbolFontSlot symbol_font_table[FONT_TABLE_SLOTS];
// Each count is also the index where the next font goes, so a count and its table must change
// together.
uint8_t hangul_font_count = 0;
uint8_t ascii_font_count = 0;
uint8_t symbol_font_count = 0;

namespace {

// Registration refuses a full table and any type code other than the two known ones.
bool may_register(uint8_t count, uint8_t type) {
  // A full table is refused because one more font would wrap the byte count from 255 to 0, and the
  // registration after that would overwrite slot 0.
  return count != FONT_TABLE_FULL && (type == FONT_TYPE_BITMAP || type == FONT_TYPE_16);
}

}  // namespace

// The counts must be 0 on entry, as at program start or after reset_font_registry: the built-in
// fonts then land in slot 0, the slot that the select calls name.
void init_font_registry() {
  for (int slot = 0; slot < FONT_TABLE_SLOTS; ++slot) {
    hangul_font_table[slot].data = nullptr;
    ascii_font_table[slot].data = nullptr;
    symbol_font_table[slot].data = nullptr;
  }
  // The sets match johab_tables.h: 10 * 20 + 4 * 22 + 4 * 28 = 400 glyphs, each 2 * 16 = 32 bytes.
  register_hangul_font(builtin_hangul_font, FONT_TYPE_BITMAP, 16, 16, 10, 4, 4);
  // Capitals of the same 8 x 16 size make find_ascii_glyph read this font as one block of 94
  // glyphs.
  register_ascii_font(builtin_ascii_font, FONT_TYPE_BITMAP, 8, 16, 8, 16);
  select_hangul_font(0);
  select_ascii_font(0);
  hangul_input = 0;
  // Only the font bit is set; the flags of other services in the byte are kept.
  service_flags = static_cast<uint8_t>(service_flags | SERVICE_FONTS);
  install_keyboard();
}

void close_font_registry() { service_flags = static_cast<uint8_t>(service_flags & ~SERVICE_FONTS); }

// The result tells success, not the slot: the font takes the slot numbered by the count before the
// call, and a caller needs that number to select it.
int register_hangul_font(const uint8_t* data, uint8_t type, uint8_t width, uint8_t height,
                         uint8_t initial_sets, uint8_t medial_sets, uint8_t final_sets) {
  if (!may_register(hangul_font_count, type)) return 0;
  hangul_font_table[hangul_font_count] = {data, type, width, height, initial_sets, medial_sets, final_sets};
  ++hangul_font_count;
  return 1;
}

int register_ascii_font(const uint8_t* data, uint8_t type, uint8_t width, uint8_t height,
                        uint8_t capital_width, uint8_t capital_height) {
  if (!may_register(ascii_font_count, type)) return 0;
  ascii_font_table[ascii_font_count] = {data, type, width, height, capital_width, capital_height};
  ++ascii_font_count;
  return 1;
}

int register_symbol_font(const uint8_t* data, uint8_t type, uint8_t width, uint8_t height) {
  if (!may_register(symbol_font_count, type)) return 0;
  symbol_font_table[symbol_font_count] = {data, type, width, height};
  ++symbol_font_count;
  return 1;
}

// Slots past the count are empty, so the null test alone decides; a slot registered with a null
// pointer can never be selected.
int select_hangul_font(uint8_t slot) {
  // A byte index reaches 0..255, exactly the 256 slots, so no range check is needed.
  const HangulFontSlot& font = hangul_font_table[slot];
  if (font.data == nullptr) return 0;
  // The fields are copied, so drawing never looks at the slot again. The vertical offsets are not
  // recomputed here; draw_string does that before it draws.
  current_fonts.hangul_font_data = font.data;
  current_fonts.hangul_font_type = font.type;
  current_fonts.hangul_glyph_width = font.width;
  current_fonts.hangul_glyph_height = font.height;
  current_fonts.hangul_initial_sets = font.initial_sets;
  current_fonts.hangul_medial_sets = font.medial_sets;
  current_fonts.hangul_final_sets = font.final_sets;
  return 1;
}

int select_ascii_font(uint8_t slot) {
  const AsciiFontSlot& font = ascii_font_table[slot];
  if (font.data == nullptr) return 0;
  current_fonts.ascii_font_data = font.data;
  current_fonts.ascii_font_type = font.type;
  current_fonts.ascii_glyph_width = font.width;
  current_fonts.ascii_glyph_height = font.height;
  // find_ascii_glyph compares the capital size with the glyph size to choose the block layout, so
  // both must come from the same slot as the data.
  current_fonts.ascii_capital_width = font.capital_width;
  current_fonts.ascii_capital_height = font.capital_height;
  return 1;
}

int select_symbol_font(uint8_t slot) {
  const SymbolFontSlot& font = symbol_font_table[slot];
  if (font.data == nullptr) return 0;
  current_fonts.symbol_font_data = font.data;
  current_fonts.symbol_font_type = font.type;
  current_fonts.symbol_glyph_width = font.width;
  current_fonts.symbol_glyph_height = font.height;
  return 1;
}

void reset_font_registry() {
  for (int slot = 0; slot < FONT_TABLE_SLOTS; ++slot) {
    hangul_font_table[slot] = HangulFontSlot{};
    ascii_font_table[slot] = AsciiFontSlot{};
    symbol_font_table[slot] = SymbolFontSlot{};
  }
  hangul_font_count = 0;
  ascii_font_count = 0;
  symbol_font_count = 0;
  // The selection holds its own copies of the data pointers, so emptying the tables alone would
  // leave the old fonts current.
  current_fonts = CurrentFonts{};
  hangul_input = 0;
}
