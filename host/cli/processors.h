// The processors of --cpu: what the program's own work costs on each, as emulated time.
//
// Figures from the processors' published instruction timings and from memory-throughput
// measurements of machines of the era. A pixel of the lens's passes is one step of a running
// float sum and its conversion to an integer (fld, fadd, fstp, fistp) with a byte load and store
// and the loop around them: the conversion alone takes 80 to 100 cycles on a 387, 29 to 34 on a
// 486 and 6 on a Pentium. A masked pixel is a byte load, a test, a store and the loop (7 cycles
// on a 486); a decoded byte a load, a test of its top bits and a store. Copies and fills in
// memory (rep movsd, rep stosd) ran at about 8 MB/s on a 386DX-33, 25 MB/s on a 486DX2-66 and
// 60 MB/s on a Pentium 100 with their caches and DRAM of the time.
#pragma once

#include <array>
#include <string_view>

#include "platform/machine.h"

namespace host {

struct ProcessorProfile {
  std::string_view name;  // as --cpu takes it
  std::string_view chip;  // as the window title and the status line say it
  pc::Processor figures;
};

constexpr std::array processor_profiles = {
    ProcessorProfile{"386", "386DX-33", {33'000, 8'000'000, 230, 16, 20}},
    ProcessorProfile{"486", "486DX2-66", pc::Processor{}},
    ProcessorProfile{"pentium", "Pentium 100", {100'000, 60'000'000, 20, 3, 5}},
    ProcessorProfile{"host", "host CPU", {0, 0, 0, 0, 0}},
};
static_assert(processor_profiles[1].figures.clock_khz == 66'000, "486 is the machine's default processor");

// The profile of a name, or null.
constexpr const ProcessorProfile* processor_by_name(std::string_view name) {
  for (const ProcessorProfile& profile : processor_profiles) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

// The profile whose figures these are, or null for figures of a test's own.
constexpr const ProcessorProfile* processor_of(const pc::Processor& figures) {
  for (const ProcessorProfile& profile : processor_profiles) {
    if (profile.figures == figures) return &profile;
  }
  return nullptr;
}

}  // namespace host
