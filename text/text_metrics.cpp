// The bottom-line alignment of Hangul and ASCII glyphs, and the test for mixed text.
#include <cstring>

#include "text/font_registry.h"

void update_baseline_offsets() {
  if (current_fonts.baseline_align == 0) {
    current_fonts.hangul_y_offset = 0;
    current_fonts.ascii_y_offset = 0;
    return;
  }
  const uint8_t ascii_height = current_fonts.ascii_glyph_height > current_fonts.ascii_capital_height
                                   ? current_fonts.ascii_glyph_height
                                   : current_fonts.ascii_capital_height;
  const uint8_t hangul_height = current_fonts.hangul_glyph_height;
  if (ascii_height > hangul_height) {
    current_fonts.hangul_y_offset = static_cast<uint8_t>(ascii_height - hangul_height);
    current_fonts.ascii_y_offset = 0;
  } else {
    current_fonts.ascii_y_offset = static_cast<uint8_t>(hangul_height - ascii_height);
    current_fonts.hangul_y_offset = 0;
  }
}

void set_baseline_align() { current_fonts.baseline_align = 1; }

void clear_baseline_align() { current_fonts.baseline_align = 0; }

uint8_t get_baseline_align() { return current_fonts.baseline_align; }

// A byte outside 0x20..0x7E starts a two-byte character whatever follows it; the walk may thus
// step over the terminator's position only when it is the last byte, which ends it.
bool is_mixed_text(const char* string) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(string);
  const std::size_t length = std::strlen(string);
  bool single = false;
  bool pair = false;
  for (std::size_t i = 0; i < length;) {
    if (bytes[i] >= 0x20 && bytes[i] <= 0x7E) {
      single = true;
      i += 1;
    } else {
      pair = true;
      i += 2;
    }
  }
  return single && pair;
}
