// The processor's interrupt state (interrupts.cpp): the interrupt flag, the protected-mode
// vectors, the program's code registry, and the calls into the program's routines.
//
// Only platform/ includes this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc.h"

namespace pc::dev {

constexpr uint16_t PROGRAM_CODE_SELECTOR = 0x00A7;
constexpr uint16_t EXTENDER_CODE_SELECTOR = 0x00F0;  // the extender's default handlers

struct ProgramRoutine {
  InterruptRoutine interrupt = nullptr;
  MouseEventRoutine mouse = nullptr;
  bool operator==(const ProgramRoutine&) const = default;
};

// Every vector at the extender's default handler, as the program finds them at start.
constexpr std::array<FarPointer, 256> extender_vectors() {
  std::array<FarPointer, 256> vectors{};
  for (uint32_t i = 0; i < vectors.size(); ++i) vectors[i] = FarPointer{i * 0x10u, EXTENDER_CODE_SELECTOR};
  return vectors;
}

// Part of the machine record (machine_state.h).
struct InterruptState {
  bool enabled = true;
  int handler_depth = 0;
  std::array<FarPointer, 256> vectors = extender_vectors();
  std::vector<ProgramRoutine> routines;  // code offset -> routine, see code_offset()
  bool operator==(const InterruptState&) const = default;
};
extern InterruptState& cpu_interrupts;

bool is_program_routine(FarPointer p);
void call_interrupt_routine(FarPointer p);
void call_mouse_routine(FarPointer p, const Registers& regs);

}  // namespace pc::dev
