// The interrupt flag, the protected-mode vectors, the program's code registry and delivery.
//
// A routine of the program is known to the machine by a 32-bit offset in the program's code
// segment, so vectors hold far pointers as on the real machine and can be saved and put back.
// Delivery happens only at machine calls, with interrupts enabled and no handler running; the
// handler runs with interrupts disabled and they are enabled again when it returns (iret).
#include "platform/clock.h"
#include "platform/interrupt_controller.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"

namespace pc {
namespace dev {

namespace {
constexpr uint32_t ROUTINE_BASE = 0x1000;
constexpr uint32_t ROUTINE_STRIDE = 0x10;

uint32_t register_routine(ProgramRoutine routine) {
  for (std::size_t i = 0; i < cpu_interrupts.routines.size(); ++i) {
    if (cpu_interrupts.routines[i] == routine) return ROUTINE_BASE + static_cast<uint32_t>(i) * ROUTINE_STRIDE;
  }
  cpu_interrupts.routines.push_back(routine);
  return ROUTINE_BASE + static_cast<uint32_t>(cpu_interrupts.routines.size() - 1) * ROUTINE_STRIDE;
}

const ProgramRoutine* lookup_routine(FarPointer p) {
  if (p.selector != PROGRAM_CODE_SELECTOR || p.offset < ROUTINE_BASE) return nullptr;
  const uint32_t index = (p.offset - ROUTINE_BASE) / ROUTINE_STRIDE;
  if ((p.offset - ROUTINE_BASE) % ROUTINE_STRIDE != 0 || index >= cpu_interrupts.routines.size()) return nullptr;
  return &cpu_interrupts.routines[index];
}

// IRQ 0 through vector 08h, which stays the BIOS's: count the tick in the BIOS data area, call
// INT 1Ch, then send the end of interrupt (after INT 1Ch, as the BIOS does, so a tick that falls
// while the 1Ch routine runs waits in the controller).
void bios_timer_interrupt() {
  uint8_t* ticks = linear(BIOS_TICK_COUNT);
  const uint32_t count = static_cast<uint32_t>(ticks[0] | ticks[1] << 8 | ticks[2] << 16 | ticks[3] << 24) + 1;
  for (int i = 0; i < 4; ++i) ticks[i] = static_cast<uint8_t>(count >> (8 * i));
  call_interrupt_routine(cpu_interrupts.vectors[0x1C]);
  end_of_interrupt();
}

void dispatch_hardware_interrupt(int line) {
  switch (line) {
    case IRQ_TIMER:
      bios_timer_interrupt();
      break;
    case IRQ_KEYBOARD:
      keyboard_interrupt();
      break;
    case IRQ_MOUSE:
      mouse_interrupt();
      break;
    default:
      end_of_interrupt();  // nothing else raises a line; the extender's default handler
      break;
  }
}
}  // namespace

bool is_program_routine(FarPointer p) { return lookup_routine(p) != nullptr; }

void call_interrupt_routine(FarPointer p) {
  const ProgramRoutine* routine = lookup_routine(p);
  // The extender's default handler, or a routine of the other kind: nothing the program sees.
  if (routine == nullptr || routine->interrupt == nullptr) return;
  const bool was_enabled = cpu_interrupts.enabled;
  cpu_interrupts.enabled = false;
  ++cpu_interrupts.handler_depth;
  routine->interrupt();
  --cpu_interrupts.handler_depth;
  cpu_interrupts.enabled = was_enabled;
}

void call_mouse_routine(FarPointer p, const Registers& regs) {
  const ProgramRoutine* routine = lookup_routine(p);
  if (routine == nullptr || routine->mouse == nullptr) return;
  const bool was_enabled = cpu_interrupts.enabled;
  cpu_interrupts.enabled = false;
  ++cpu_interrupts.handler_depth;
  routine->mouse(regs);
  --cpu_interrupts.handler_depth;
  cpu_interrupts.enabled = was_enabled;
}

void deliver_requests() {
  if (!cpu_interrupts.enabled || cpu_interrupts.handler_depth > 0) return;
  // Each request the controller acknowledges runs its handler; a handler that sends no end of
  // interrupt leaves its line, and every lower one, waiting.
  for (int line = acknowledge_interrupt(); line >= 0; line = acknowledge_interrupt()) {
    dispatch_hardware_interrupt(line);
  }
}

}  // namespace dev

void disable() { dev::cpu_interrupts.enabled = false; }

void enable() {
  dev::cpu_interrupts.enabled = true;
  dev::deliver_pending();
}

bool interrupts_enabled() { return dev::cpu_interrupts.enabled; }

bool vectors_as_at_power_on() {
  const auto original = [](uint8_t i) { return FarPointer{i * 0x10u, dev::EXTENDER_CODE_SELECTOR}; };
  return dev::cpu_interrupts.vectors[0x09] == original(0x09) && dev::cpu_interrupts.vectors[0x1C] == original(0x1C) &&
         dev::mouse_handler_is_original();
}

uint16_t code_selector() { return dev::PROGRAM_CODE_SELECTOR; }
uint32_t code_offset(InterruptRoutine routine) {
  return dev::register_routine({routine, nullptr});
}
uint32_t code_offset(MouseEventRoutine routine) {
  return dev::register_routine({nullptr, routine});
}

FarPointer get_protected_vector(uint8_t interrupt) {
  dev::charge(2000);
  return dev::cpu_interrupts.vectors[interrupt];
}

void set_protected_vector(uint8_t interrupt, FarPointer routine) {
  dev::cpu_interrupts.vectors[interrupt] = routine;
  dev::charge(2000);
}

}  // namespace pc
