// Word wrap for the exit dialog: break points after spaces, the widest line that fits.
#include "app/dialog_message.h"

#include "text/current_fonts.h"
#include "text/text_effects.h"

namespace {

// The kinds of character a scan met, for the line height.
struct Kinds {
  bool other = false;
  bool capitals = false;
  bool two_byte = false;

  uint16_t height() const {
    uint8_t tallest = 0;
    const CurrentFonts& f = current_fonts;
    if (other && f.ascii_glyph_height > tallest) tallest = f.ascii_glyph_height;
    if (capitals && f.ascii_capital_height > tallest) tallest = f.ascii_capital_height;
    if (two_byte && f.hangul_glyph_height > tallest) tallest = f.hangul_glyph_height;
    return tallest;
  }
};

// The advance of the character at text[i] and its length in bytes. A lead byte whose second byte
// is the terminator counts as one byte, so that no scan passes the end of the message.
uint32_t character_at(const uint8_t* text, uint32_t i, uint32_t& bytes, Kinds& kinds) {
  const uint8_t b = text[i];
  const CurrentFonts& f = current_fonts;
  if (b & 0x80) {
    kinds.two_byte = true;
    bytes = text[i + 1] != 0 ? 2 : 1;
    return f.hangul_glyph_width;
  }
  bytes = 1;
  if (b >= 'A' && b <= 'Z') {
    kinds.capitals = true;
    return f.ascii_capital_width;
  }
  kinds.other = true;
  return f.ascii_glyph_width;
}

// A word wider than the area: as many whole characters as fit, at least one.
MessageLine cut_between_characters(const uint8_t* text, uint16_t area_width) {
  MessageLine line;
  Kinds ignored;
  uint32_t i = 0;
  uint32_t width = 0;
  while (text[i] != 0) {
    uint32_t bytes = 0;
    const uint32_t advance = character_at(text, i, bytes, ignored);
    if (i > 0 && width + advance > area_width) break;
    width += advance;
    i += bytes;
  }
  line.length = static_cast<uint16_t>(i);
  line.next = static_cast<uint16_t>(i);
  line.width = static_cast<uint16_t>(width);
  line.last = text[i] == 0;
  return line;
}

}  // namespace

MessageLine next_message_line(const char* message, uint16_t area_width) {
  const auto* text = reinterpret_cast<const uint8_t*>(message);
  Kinds kinds;
  bool fits = false;  // a break point within the area was found
  MessageLine line;
  uint32_t sum = 0;
  uint32_t i = 0;
  for (;;) {
    if (text[i] == 0) {
      if (sum <= area_width) {
        fits = true;
        line.length = static_cast<uint16_t>(i);
        line.next = static_cast<uint16_t>(i);
        line.width = static_cast<uint16_t>(sum);
        line.last = true;
      }
      break;
    }
    const bool space = text[i] == ' ';
    uint32_t bytes = 0;
    sum += character_at(text, i, bytes, kinds);
    i += bytes;
    if (space) {
      if (sum <= area_width) {
        fits = true;
        line.length = static_cast<uint16_t>(i - 1);
        line.next = static_cast<uint16_t>(i);
        line.width = static_cast<uint16_t>(sum);
        line.last = false;
      }
      if (sum >= area_width) break;
    }
  }
  if (!fits) line = cut_between_characters(text, area_width);
  line.height = kinds.height();
  return line;
}

void draw_dialog_message(char* text, uint16_t left, uint16_t top, uint16_t area_width) {
  char* p = text;
  uint16_t line_top = top;
  while (*p != 0) {
    const MessageLine line = next_message_line(p, area_width);
    // A character wider than the whole area starts at its left edge.
    const auto margin = static_cast<uint16_t>(line.width < area_width ? (area_width - line.width) / 2 : 0);
    const char kept = p[line.length];
    p[line.length] = 0;
    draw_shadow_text(static_cast<uint16_t>(left + margin), line_top, p);
    p[line.length] = kept;  // the first byte of the next line when a word was cut
    line_top = static_cast<uint16_t>(line_top + line.height);
    if (line.last) break;
    p += line.next;
  }
}
