// The DAC colour table and the vertical retrace.
#pragma once

#include <cstdint>

// 256 entries of red, green and blue 6-bit DAC intensities; entry i at bytes 3i..3i+2.
struct Palette {
  uint8_t bytes[768];
};

void read_palette(Palette& palette);
void wait_vertical_retrace();
void write_palette(const Palette& palette);
