// The DAC colour table and the vertical retrace.
#pragma once

#include <cstdint>

// 256 entries of red, green and blue 6-bit DAC intensities; entry i at bytes 3i..3i+2.
struct Palette {
  uint8_t bytes[768];
};

// Reads the DAC's 256 entries into the palette, writing the read index (3C7h) for every entry.
void read_palette(Palette& palette);
// Returns at the start of the next vertical retrace: waits, reading input status 1 (3DAh), for
// bit 3 to clear and then to set. Interrupts must be enabled for time to pass in the meantime.
void wait_vertical_retrace();
// Waits for the start of a vertical retrace, then writes all 768 bytes to the DAC from entry 0
// (3C8h, then 3C9h with the DAC's own advance). Interrupts enabled, as wait_vertical_retrace.
void write_palette(const Palette& palette);
