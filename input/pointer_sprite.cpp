// The square sprite routines of the software pointer: draw, save and restore a square of pixels
// that may lie partly off the screen. Rows and columns off the screen are skipped with their image
// bytes passed over, so nothing outside the screen is ever read or written.
#include "display/screen.h"
#include "input/mouse.h"

namespace {
bool row_on_screen(int32_t row) { return row >= 0 && row < graphics_state.screen_height; }
bool column_on_screen(int32_t column) { return column >= 0 && column < graphics_state.screen_width; }
}  // namespace

// Draws every non-zero image byte; 0 is transparent.
void put_sprite(const uint8_t* image, int16_t x, int16_t y, uint16_t side) {
  for (int32_t j = 0; j < side; ++j) {
    const int32_t row = y + j;
    if (!row_on_screen(row)) continue;
    for (int32_t i = 0; i < side; ++i) {
      const int32_t column = x + i;
      const uint8_t colour = image[j * side + i];
      if (colour != 0 && column_on_screen(column)) {
        put_pixel(static_cast<uint16_t>(column), static_cast<uint16_t>(row), colour);
      }
    }
  }
}

// Reads the screen into the buffer; bytes of pixels off the screen keep their old contents.
void save_sprite_background(uint8_t* buffer, int16_t x, int16_t y, uint16_t side) {
  for (int32_t j = 0; j < side; ++j) {
    const int32_t row = y + j;
    if (!row_on_screen(row)) continue;
    for (int32_t i = 0; i < side; ++i) {
      const int32_t column = x + i;
      if (column_on_screen(column)) {
        buffer[j * side + i] = get_pixel(static_cast<uint16_t>(column), static_cast<uint16_t>(row));
      }
    }
  }
}

// Writes every buffer byte of a pixel on the screen back, 0 included.
void restore_sprite_background(const uint8_t* buffer, int16_t x, int16_t y, uint16_t side) {
  for (int32_t j = 0; j < side; ++j) {
    const int32_t row = y + j;
    if (!row_on_screen(row)) continue;
    for (int32_t i = 0; i < side; ++i) {
      const int32_t column = x + i;
      if (column_on_screen(column)) {
        put_pixel(static_cast<uint16_t>(column), static_cast<uint16_t>(row), buffer[j * side + i]);
      }
    }
  }
}
