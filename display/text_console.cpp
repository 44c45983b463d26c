// A minimal console on the colour text screen: messages line by line from column 0 with the BIOS
// cursor's row, scrolling at the bottom; a blank fill; the adapter's name.
#include "display/text_console.h"

#include "display/graphics_state.h"
#include "display/screen.h"
#include "platform/pc.h"

namespace {

constexpr uint32_t TEXT_SCREEN = 0xB8000;
constexpr uint32_t COLUMNS = 80;
constexpr uint32_t ROWS = 25;
constexpr uint32_t ROW_BYTES = COLUMNS * 2;
constexpr uint32_t SCREEN_CELLS = COLUMNS * ROWS;
constexpr uint8_t BLANK = 0x20;
constexpr uint8_t NORMAL_ATTRIBUTE = 0x07;

uint8_t* text_screen() { return pc::linear(TEXT_SCREEN); }

// INT 10h function 03h, page 0: the row comes back in DH.
uint8_t cursor_row() {
  pc::Registers regs;
  regs.set_ax(0x0300);
  regs.set_bx(0);
  pc::int86(0x10, regs);
  return regs.dh();
}

// INT 10h function 02h, page 0.
void move_cursor(uint8_t row, uint8_t column) {
  pc::Registers regs;
  regs.set_ax(0x0200);
  regs.set_bx(0);
  regs.set_dx(static_cast<uint16_t>(row << 8 | column));
  pc::int86(0x10, regs);
}

constexpr const char* adapter_names[] = {
    "Tseng Labs ET4000",
    "Tseng Labs ET3000",
    "Cirrus Logic SVGA (CL-GD model)",
    "Western Digital PARADISE",
    "AHEAD Wizard/Deluxe SVGA",
    "TRIDENT SVGA",
    "GENOA",
    "POACH ZyMOS",
    "ATI VGA WONDER",
    "VESA VGA BIOS",
};
static_assert(sizeof adapter_names / sizeof adapter_names[0] == ADAPTER_VESA + 1);

}  // namespace

// Blanks all 2000 cells with the attribute, two cells to a 32-bit word, and homes the cursor.
void fill_text_screen(uint8_t attribute) {
  const uint32_t cell = static_cast<uint32_t>(attribute) << 8 | BLANK;
  const uint32_t two_cells = cell << 16 | cell;
  uint8_t* screen = text_screen();
  pc::mem_set32(screen, two_cells, SCREEN_CELLS / 2);
  move_cursor(0, 0);
}

// Writes the message and its terminating zero into the character bytes of the cursor's row from
// column 0 (the cursor's column does not matter), leaving the attributes, then moves the cursor
// to the start of the next row, scrolling the screen up one row at the bottom. A message longer
// than a row runs on into the following rows; nothing is written past the end of the screen.
void console_write_line(const char* message) {
  uint32_t row = cursor_row();
  if (row >= ROWS) row = ROWS - 1;
  pc::disable();
  uint8_t* screen = text_screen();
  for (uint32_t i = 0, cell = row * COLUMNS; cell < SCREEN_CELLS; ++i, ++cell) {
    screen[cell * 2] = static_cast<uint8_t>(message[i]);
    if (message[i] == '\0') break;
  }
  ++row;
  if (row >= ROWS) {
    pc::mem_copy(screen, screen + ROW_BYTES, (ROWS - 1) * ROW_BYTES);
    uint8_t* last = screen + (ROWS - 1) * ROW_BYTES;
    for (uint32_t c = 0; c < COLUMNS; ++c) {
      last[2 * c] = BLANK;
      last[2 * c + 1] = NORMAL_ATTRIBUTE;
    }
    row = ROWS - 1;
  }
  pc::enable();
  move_cursor(static_cast<uint8_t>(row), 0);
}

// Writes the name of the adapter family in use; an adapter value without a name writes nothing.
void report_adapter_name() {
  const AdapterId adapter = graphics_state.adapter;
  if (adapter <= ADAPTER_VESA) {
    console_write_line(adapter_names[adapter]);
  } else if (adapter == ADAPTER_NONE) {
    console_write_line("No VESA BIOS or Unknown Video Card");
  }
}

// Clears whichever screen is in use: the text screen in mode 3, else every bank of the graphics
// screen.
void clear_display(uint8_t value) {
  if (graphics_state.mode == 3) {
    fill_text_screen(value);
  } else {
    clear_screen(value);
  }
}
