// The line editor page: lines typed with edit_line, their stored bytes in hex, and the line drawn
// again from those bytes with draw_index_string.
#include <cstdio>
#include <iterator>

#include "display/graphics_state.h"
#include "editor/line_editor.h"
#include "input/keyboard.h"
#include "playground/page_screen.h"
#include "playground/pages.h"
#include "playground/playground.h"
#include "text/current_fonts.h"
#include "text/strings.h"

namespace {

constexpr uint16_t LINE_X = 16;
constexpr uint16_t LINE_LABEL_Y = 126;
constexpr uint16_t LINE_Y = 146;
constexpr uint16_t HEX_LABEL_Y = 186;
constexpr uint16_t HEX_Y = 206;
constexpr uint16_t REDRAWN_LABEL_Y = 286;
constexpr uint16_t REDRAWN_Y = 306;
constexpr uint16_t COUNT_Y = 346;
constexpr int HEX_BYTES_PER_ROW = 24;
// With the built-in fonts every stored byte takes at most 8 columns, so a line of the maximum
// length + 3 bytes stays on the screen.
constexpr uint8_t MAX_LINE_LENGTH = 72;

const char* const help[] = {
    // 가 and 한 in Johab.
    "Letters: jamo on the two-set Korean layout (r k = \x88\x61, g k s = \xD0\x65)",
    "Left Shift + Space: Hangul or English input  Backspace: take back a jamo",
    "Enter: store the line  Esc: abandon the line and go back to the menu",
};

// The stored line drawn from its bytes. A syllable whose second byte is 0 ends the string for
// draw_index_string, so the line is drawn piece by piece, each piece after such a syllable.
void draw_stored_line(uint16_t x, uint16_t y, const uint8_t* line, uint16_t length) {
  uint16_t pen = x;
  uint16_t start = 0;
  while (start < length) {
    draw_index_string(pen, y, reinterpret_cast<const char*>(line + start));
    uint16_t i = start;
    while (i < length) {
      if (line[i] & 0x80) {
        pen = static_cast<uint16_t>(pen + current_fonts.hangul_glyph_width);
        i = static_cast<uint16_t>(i + 2);
        if (line[i - 1] == 0) break;
      } else {
        const bool capital = line[i] >= 'A' && line[i] <= 'Z';
        pen = static_cast<uint16_t>(pen + (capital ? current_fonts.ascii_capital_width : current_fonts.ascii_glyph_width));
        ++i;
      }
    }
    start = i;
  }
}

void show_result(const uint8_t* line) {
  fill_area(0, HEX_LABEL_Y, PAGE_WIDTH, static_cast<uint16_t>(COUNT_Y + SMALL_LINE - HEX_LABEL_Y), PAGE_BACKGROUND);
  const uint16_t length = stored_line_length(line);
  char text[96];
  std::snprintf(text, sizeof text, "Stored bytes in hex (%u):", static_cast<unsigned>(length));
  draw_text(LINE_X, HEX_LABEL_Y, text, HELP_COLOUR);
  for (uint16_t row = 0; row * HEX_BYTES_PER_ROW < length; ++row) {
    char hex[3 * HEX_BYTES_PER_ROW + 1] = {};
    int used = 0;
    for (int i = row * HEX_BYTES_PER_ROW; i < length && i < (row + 1) * HEX_BYTES_PER_ROW; ++i) {
      used += std::snprintf(hex + used, sizeof hex - static_cast<std::size_t>(used), "%02X ", line[i]);
    }
    draw_text(LINE_X, static_cast<uint16_t>(HEX_Y + row * SMALL_LINE), hex, TEXT_COLOUR);
  }
  draw_text(LINE_X, REDRAWN_LABEL_Y, "Drawn again from these bytes with draw_index_string:", HELP_COLOUR);
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = TITLE_COLOUR;
  draw_stored_line(LINE_X, REDRAWN_Y, line, length);
  graphics_state.colour = saved;
  std::snprintf(text, sizeof text, "Lines returned so far: %u",
                static_cast<unsigned>(editor_line_record.count + editor_line_record.dropped));
  draw_text(LINE_X, COUNT_Y, text, DIM_COLOUR);
}

}  // namespace

void run_editor_page() {
  draw_page("Line editor", help, static_cast<int>(std::size(help)));
  draw_text(LINE_X, LINE_LABEL_Y, "Type a line:", HELP_COLOUR);
  use_small_font();
  uint8_t line[MAX_LINE_LENGTH + LINE_BUFFER_SLACK];
  for (;;) {
    fill_area(0, LINE_Y, PAGE_WIDTH, 20, PAGE_BACKGROUND);
    const uint8_t saved = graphics_state.colour;
    graphics_state.colour = TEXT_COLOUR;
    edit_line(line, LINE_X, LINE_Y, MAX_LINE_LENGTH);
    graphics_state.colour = saved;
    record_editor_line(line);
    // The key that ended the line is the last one the poll reported.
    if (key_poll_state.last_key_code == KEY_ESCAPE) {
      wait_for_release(KEY_ESCAPE);
      return;
    }
    show_result(line);
  }
}
