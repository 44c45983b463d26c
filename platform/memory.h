// The first megabyte, the program's heap (memory.cpp) and copies of rows (row_copies.cpp).
//
// Only platform/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc::dev {

constexpr uint32_t MEGABYTE = 1u << 20;
constexpr uint32_t TEXT_SCREEN = 0xB8000;     // the colour text screen, two bytes a cell
constexpr uint32_t BIOS_TICK_COUNT = 0x46C;   // the BIOS data area's timer ticks since midnight

// The first megabyte as the system BIOS leaves it at power-on (its ROM header at F0000h).
std::vector<uint8_t> first_megabyte_at_power_on();

// Part of the machine record (machine_state.h).
struct Memory {
  std::vector<uint8_t> low = first_megabyte_at_power_on();  // the first megabyte
  // Heap bytes taken since power-on; blocks from before it (a test's leftovers) may make it
  // negative.
  int64_t heap_in_use = 0;
  bool operator==(const Memory&) const = default;
};
extern Memory& memory;
// Video bus time for bytes moved through the window (at the profile's throughput).
void charge_bus(std::size_t bytes);

// Copies of many rows at once between two images of their own row strides (row_copies.cpp): the
// block moves of rectangles, at the speed of one bulk copy of their bytes instead of a library
// call for every row. Row r of `rows` rows of `width` bytes: destination + r *
// destination_stride receives source + r * source_stride. The two sides must not overlap.
void copy_rows(uint8_t* destination, std::size_t destination_stride, const uint8_t* source,
               std::size_t source_stride, std::size_t width, std::size_t rows);

}  // namespace pc::dev
