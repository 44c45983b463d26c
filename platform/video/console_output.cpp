// The console that a DOS program's standard output goes to: the BIOS teletype on the colour text
// screen, at the cursor of page 0. The C runtime writes a newline as carriage return and line
// feed, so a newline also returns to column 0. Characters keep the attribute of the cell they
// land in, as the teletype does in text modes; in graphics modes nothing is drawn.
#include <cstdint>
#include <cstring>

#include "platform/memory.h"
#include "platform/video/video.h"

namespace pc::dev {

namespace {

constexpr int TAB_WIDTH = 8;
constexpr uint8_t BLANK = 0x20;
constexpr uint8_t NORMAL_ATTRIBUTE = 0x07;

// Moves every row up by one and blanks the last, as INT 10h function 06h with AL = 1.
void scroll_up(uint8_t* cells, int columns, int rows) {
  const std::size_t row_bytes = static_cast<std::size_t>(columns) * 2;
  std::memmove(cells, cells + row_bytes, row_bytes * static_cast<std::size_t>(rows - 1));
  uint8_t* last = cells + row_bytes * static_cast<std::size_t>(rows - 1);
  for (int column = 0; column < columns; ++column) {
    last[column * 2] = BLANK;
    last[column * 2 + 1] = NORMAL_ATTRIBUTE;
  }
}

}  // namespace

void console_output(const char* text) {
  if (video.mode.graphics) return;
  const int columns = video.mode.width, rows = video.mode.height;
  uint8_t* cells = linear(TEXT_SCREEN);
  int row = video.cursor_row, column = video.cursor_col;
  const auto next_line = [&] {
    column = 0;
    if (++row == rows) {
      scroll_up(cells, columns, rows);
      row = rows - 1;
    }
  };
  for (const char* c = text; *c; ++c) {
    switch (*c) {
      case '\n': next_line(); break;
      case '\r': column = 0; break;
      case '\b': if (column > 0) --column; break;
      case '\a': break;
      case '\t':
        do {
          cells[(row * columns + column) * 2] = BLANK;
          if (++column == columns) next_line();
        } while (column % TAB_WIDTH != 0);
        break;
      default:
        cells[(row * columns + column) * 2] = static_cast<uint8_t>(*c);
        if (++column == columns) next_line();
        break;
    }
  }
  video.cursor_row = static_cast<uint8_t>(row);
  video.cursor_col = static_cast<uint8_t>(column);
}

}  // namespace pc::dev
