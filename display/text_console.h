// A minimal console on the colour text screen at 0xB8000, with the cursor kept by the video BIOS.
#pragma once

#include <cstdint>

// Sets all 80 x 25 cells to a space with the attribute and puts the cursor at row 0, column 0.
void fill_text_screen(uint8_t attribute);
// Writes the message's characters (zero-terminated; a long one runs on into the rows below, up to
// the end of the screen) from the start of the cursor's row, attributes kept, and moves the
// cursor to the start of the next row, scrolling the screen up one row at the bottom.
void console_write_line(const char* message);
// Writes the name of graphics_state.adapter with console_write_line (nothing for an unknown id).
void report_adapter_name();
// In text mode (mode 3) fills the text screen with the value as attribute; in a graphics mode
// clears the screen to the value as colour.
void clear_display(uint8_t value);
