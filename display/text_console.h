// A minimal console on the colour text screen at 0xB8000, with the cursor kept by the video BIOS.
#pragma once

#include <cstdint>

void fill_text_screen(uint8_t attribute);
void console_write_line(const char* message);
void report_adapter_name();
void clear_display(uint8_t value);
