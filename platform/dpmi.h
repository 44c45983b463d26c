// The DPMI host (dpmi.cpp): conventional memory blocks (0100h, 0101h) and the simulation of
// real-mode interrupts (0300h).
//
// Only platform/ includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc.h"

namespace pc::dev {

// A block of conventional memory and the selector that reaches it.
struct DosBlock {
  uint16_t segment;
  uint16_t paragraphs;
  uint16_t selector;
  bool operator==(const DosBlock&) const = default;
};
// Part of the machine record (machine_state.h).
struct DpmiHost {
  std::vector<DosBlock> blocks;  // in segment order
  uint16_t next_selector = 0x0100;
  bool operator==(const DpmiHost&) const = default;
};
extern DpmiHost& dpmi_host;
void dpmi(Registers& regs, void* es_edi);

}  // namespace pc::dev
