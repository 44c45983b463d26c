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

extern std::vector<uint8_t> low_memory;  // the first megabyte
void reset_memory();
void reset_heap_use();
// Video bus time for bytes moved through the window (at the profile's throughput).
void charge_bus(std::size_t bytes);

}  // namespace pc::dev
