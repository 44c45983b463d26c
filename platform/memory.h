// The first megabyte and the program's heap (memory.cpp).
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

}  // namespace pc::dev
