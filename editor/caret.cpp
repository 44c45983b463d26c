// The blinking caret, timed with the clock readings of the time base.
#include "editor/caret.h"

#include <algorithm>

#include "display/screen.h"
#include "input/time_base.h"
#include "raster/image_transfer.h"
#include "text/current_fonts.h"
#include "text/input_mode.h"

CaretState caret_state;

void reset_caret() { caret_state = CaretState{}; }

namespace {

constexpr double BLINK_SECONDS = 0.2;

uint16_t caret_width() {
  return hangul_input ? current_fonts.hangul_glyph_width : current_fonts.ascii_glyph_width;
}

// The rows of the tallest glyph cell, so the caret sits just below every kind of glyph.
uint16_t caret_row_offset() {
  return std::max({current_fonts.ascii_glyph_height, current_fonts.hangul_glyph_height,
                   current_fonts.ascii_capital_height});
}

// Puts back the rows saved at the last show. The row offset is this call's, not that of the show.
void erase_caret(uint16_t row_offset) {
  put_screen_rect(caret_state.background, caret_state.saved_x,
                  static_cast<uint16_t>(caret_state.saved_y + row_offset), caret_state.saved_width,
                  CARET_HEIGHT);
  caret_state.hidden = 1;
}

}  // namespace

void blink_caret(uint16_t mode, uint16_t x, uint16_t y) {
  const uint16_t row_offset = caret_row_offset();
  if (mode == CARET_HIDE) {
    erase_caret(row_offset);
    return;
  }
  if (!caret_state.timer_started) {
    caret_state.last_change = clock_reading();
    caret_state.timer_started = 1;
  }
  caret_state.now = clock_reading();
  if (!(seconds_between(caret_state.last_change, caret_state.now) > BLINK_SECONDS)) return;
  caret_state.last_change = caret_state.now;

  if (caret_state.hidden) {
    const uint16_t width = caret_width();
    caret_state.saved_x = x;
    caret_state.saved_y = y;
    caret_state.saved_width = width;
    const uint16_t row = static_cast<uint16_t>(y + row_offset);
    get_screen_rect(caret_state.background, x, row, width, CARET_HEIGHT);
    fill_screen_rect(x, row, width, CARET_HEIGHT);
    caret_state.hidden = 0;
  } else {
    erase_caret(row_offset);
  }
}
