// The playground's page frame: title, key help and text helpers.
#include "playground/page_screen.h"

#include <cstring>

#include "display/graphics_state.h"
#include "display/screen.h"
#include "input/keyboard.h"
#include "platform/pc.h"
#include "text/font_registry.h"
#include "text/strings.h"
#include "text/text_effects.h"

namespace {
constexpr uint8_t BUILTIN_ASCII_SLOT = 0;
constexpr uint8_t FILE_FONT_SLOT = 1;
constexpr uint16_t MARGIN = 16;
constexpr uint16_t TITLE_TOP = 12;
constexpr uint16_t HELP_TOP = 56;
}  // namespace

void use_small_font() { select_ascii_font(BUILTIN_ASCII_SLOT); }

// Without the file font the selection fails and the built-in font stays current.
void use_large_font() {
  if (!select_ascii_font(FILE_FONT_SLOT)) use_small_font();
}

// fill_screen_rect has no colour parameter and paints in graphics_state.colour, so the wanted
// colour is put there for the call and the old one put back.
void fill_area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t colour) {
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = colour;
  fill_screen_rect(x, y, width, height);
  graphics_state.colour = saved;
}

void draw_text(uint16_t x, uint16_t y, const char* text, uint8_t colour) {
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = colour;
  draw_johab_string(x, y, text);
  graphics_state.colour = saved;
}

// Parts are separated by two spaces; in each, the text up to its first ':' names keys.
void draw_help_line(uint16_t x, uint16_t y, const char* line) {
  // Holds at most 127 characters and a zero. A longer part is cut here, yet the pen and the
  // reading position still move on by its full length, so the parts after it keep their places.
  char part[128];
  const char* at = line;
  uint16_t pen = x;
  while (*at != 0) {
    const char* end = std::strstr(at, "  ");
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
    const std::size_t copied = length < sizeof part - 1 ? length : sizeof part - 1;
    std::memcpy(part, at, copied);
    part[copied] = 0;
    const char* colon = std::strchr(part, ':');
    if (colon != nullptr) {
      const std::size_t keys = static_cast<std::size_t>(colon - part);
      char names[128];
      std::memcpy(names, part, keys);
      names[keys] = 0;
      draw_text(pen, y, names, KEY_COLOUR);
      // Columns are counted at 8 pixels a character, so the small font must be current. With "Esc:
      // menu" keys is 3 and the colon starts 24 pixels right of the pen.
      draw_text(static_cast<uint16_t>(pen + 8 * keys), y, colon, HELP_COLOUR);
    } else {
      draw_text(pen, y, part, HELP_COLOUR);
    }
    // "Space: the next shape" is 21 characters, so the part after it starts 8 * 23 = 184 pixels
    // further right. Spaces beyond the two are skipped below without widening the gap.
    pen = static_cast<uint16_t>(pen + 8 * (length + 2));
    at += length;
    while (*at == ' ') ++at;
  }
}

uint16_t draw_page(const char* title, const char* const* help_lines, int help_line_count) {
  fill_area(0, 0, PAGE_WIDTH, PAGE_HEIGHT, PAGE_BACKGROUND);
  use_large_font();
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = TITLE_COLOUR;
  draw_shadow_text(MARGIN, TITLE_TOP, title);
  graphics_state.colour = saved;
  use_small_font();
  uint16_t y = HELP_TOP;
  for (int i = 0; i < help_line_count; ++i) {
    draw_help_line(MARGIN, y, help_lines[i]);
    y = static_cast<uint16_t>(y + SMALL_LINE);
  }
  // Two help lines move y from 56 to 88, and half a line more gives 96.
  return static_cast<uint16_t>(y + SMALL_LINE / 2);
}

uint8_t wait_for_key() {
  for (;;) {
    const uint8_t key = poll_key();
    if (key != 0) return key;
    pc::idle();
  }
}

// The mask keeps the table index in 0..127 when the code's top bit is set.
void wait_for_release(uint8_t key_code) {
  while (key_state_table[key_code & 0x7F] != 0) pc::idle();
}
