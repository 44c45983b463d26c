// The processor's share of emulated time (processor.cpp): the program's own work priced at the
// profile's processor.
//
// Only platform/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::dev {

// Part of the machine record (machine_state.h).
struct ProcessorTime {
  uint64_t picosecond_carry = 0;  // charged time below a nanosecond, carried to the next charge
  bool operator==(const ProcessorTime&) const = default;
};
extern ProcessorTime& processor_time;

// Charges picoseconds of emulated time; what is left below a nanosecond carries over.
void charge_ps(uint64_t picoseconds);
// One report of work, for the busy hook's turn (machine.h).
void count_work();
// Picoseconds that bytes take at the processor's memory throughput, and on the video bus.
uint64_t memory_ps(std::size_t bytes);
uint64_t bus_ps(std::size_t bytes);
// Fills bytes (a multiple of 4) with copies of a 32-bit word.
void fill_words(uint8_t* destination, uint32_t value, std::size_t bytes);

}  // namespace pc::dev
