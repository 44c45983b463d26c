// The keyboard and its controller (ports 60h, 61h and 64h), IRQ 1 through vector 09h, and the
// BIOS keyboard handler that consumes bytes while vector 09h is still the original one.
//
// The keyboard sends its bytes one at a time: a byte waits in the keyboard until the
// controller's output buffer is empty, then fills it and raises IRQ 1. Reading port 60h empties
// the buffer and lets the next byte in, whose request the interrupt controller holds until the
// handler of the previous one has sent its end of interrupt.
//
// Port 60h, read: the output buffer. Port 61h: system control port B, kept as written (bit 7
//   set acknowledges the keyboard on the XT; the AT ignores it). Port 64h, read: status, bit 0
//   output buffer full, bit 2 system flag, bit 3 last write was a command, bit 4 keyboard not
//   inhibited.
#include "platform/clock.h"
#include "platform/interrupt_controller.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/owner.h"

namespace pc {
namespace dev {

namespace {

void fill_output_buffer() {
  if (keyboard.output_full || keyboard.sending.empty()) return;
  keyboard.output = keyboard.sending.front();
  keyboard.sending.pop_front();
  keyboard.output_full = true;
  raise_irq(IRQ_KEYBOARD);
}

uint8_t read_output_buffer() {
  const uint8_t value = keyboard.output;
  if (keyboard.output_full) {
    keyboard.output_full = false;
    fill_output_buffer();
  }
  return value;
}
}  // namespace

bool keyboard_port_read(uint16_t port, uint8_t& value) {
  if (port == 0x60) {
    value = read_output_buffer();
    return true;
  }
  if (port == 0x61) {
    value = keyboard.port61;
    return true;
  }
  if (port == 0x64) {
    value = static_cast<uint8_t>(0x1C | (keyboard.output_full ? 0x01 : 0x00));
    return true;
  }
  return false;
}

bool keyboard_port_write(uint16_t port, uint8_t value) {
  if (port == 0x61) {
    keyboard.port61 = value;
    return true;
  }
  return false;
}

void keyboard_interrupt() {
  const FarPointer vector = cpu_interrupts.vectors[0x09];
  if (is_program_routine(vector)) {
    call_interrupt_routine(vector);  // the program's handler reads the byte and acknowledges it
    return;
  }
  // The BIOS takes the byte (and would put a key into its buffer) and acknowledges it.
  read_output_buffer();
  end_of_interrupt();
}

}  // namespace dev

void keyboard_byte(uint8_t byte) {
  dev::keyboard.sending.push_back(byte);
  dev::fill_output_buffer();
  dev::deliver_pending();
}

bool keyboard_idle() {
  return dev::keyboard.sending.empty() && !dev::keyboard.output_full &&
         !((dev::pic.irr | dev::pic.isr) & 1u << dev::IRQ_KEYBOARD);
}

}  // namespace pc
