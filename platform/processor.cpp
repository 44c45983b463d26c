// The processor's share of emulated time: the program's own work priced at the profile's
// processor figures (clock, memory throughput, cycles per unit of reported work).
//
// Costs are summed in picoseconds, so that the many small charges of a frame (a row copy, a
// glyph) add up exactly; what is left below a nanosecond carries over to the next charge.
#include <algorithm>

#include "platform/clock.h"
#include "platform/pc.h"
#include "platform/owner.h"
#include "platform/processor.h"

namespace pc {
namespace dev {
namespace {

// Picoseconds for bytes at a throughput in bytes per second (0: free).
uint64_t transfer_ps(std::size_t bytes, uint32_t bytes_per_second) {
  if (bytes_per_second == 0) return 0;
  const uint64_t n = bytes;
  return n / bytes_per_second * 1'000'000'000'000u + n % bytes_per_second * 1'000'000'000'000u / bytes_per_second;
}

uint16_t cycles_per_unit(Work kind) {
  const Processor& cpu = owner.profile.processor;
  switch (kind) {
    case Work::stepped_pixels:
      return cpu.stepped_pixel_cycles;
    case Work::masked_pixels:
      return cpu.masked_pixel_cycles;
    case Work::decoded_bytes:
      return cpu.decoded_byte_cycles;
  }
  return 0;
}
}  // namespace

// The busy hook's turn comes by reports of work (the processor's and the bus's), whatever they
// cost: with a free processor and bus they cost no emulated time at all.
void count_work() {
  constexpr uint32_t REPORTS_PER_BUSY_HOOK = 256;
  OwnerHooks& hooks = owner_hooks;
  if (hooks.busy_hook && !hooks.in_busy_hook && ++hooks.work_since_busy_hook >= REPORTS_PER_BUSY_HOOK) {
    hooks.work_since_busy_hook = 0;
    hooks.in_busy_hook = true;
    hooks.busy_hook();
    hooks.in_busy_hook = false;
  }
}

void charge_ps(uint64_t picoseconds) {
  count_work();
  if (picoseconds == 0) return;
  const uint64_t total = processor_time.picosecond_carry + picoseconds;
  processor_time.picosecond_carry = total % 1000;
  if (total >= 1000) charge(total / 1000);
}

uint64_t memory_ps(std::size_t bytes) {
  const Processor& cpu = owner.profile.processor;
  if (cpu.clock_khz == 0) return 0;
  return transfer_ps(bytes, cpu.memory_bytes_per_second);
}

uint64_t bus_ps(std::size_t bytes) { return transfer_ps(bytes, owner.profile.video_bus_bytes_per_second); }

}  // namespace dev

// A report of work ends with the owner's turn to yield: the program's long computations report.
void cpu_work(Work kind, uint32_t count) {
  const uint32_t clock_khz = dev::owner.profile.processor.clock_khz;
  if (clock_khz == 0) {
    dev::count_work();  // free work still counts for the busy hook (charge_ps counts the rest)
  } else {
    const uint64_t cycles = uint64_t{count} * dev::cycles_per_unit(kind);
    dev::charge_ps(cycles / clock_khz * 1'000'000'000u + cycles % clock_khz * 1'000'000'000u / clock_khz);
  }
  offer_yield();
}

}  // namespace pc
