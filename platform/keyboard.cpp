// The keyboard controller (ports 60h and 61h), IRQ 1 through vector 09h, the interrupt controller's
// end of interrupt (port 20h), and the BIOS keyboard handler that consumes bytes while vector 09h
// is still the original one.
//
// One byte is presented at a time: it stays in port 60h and the next one waits until the handler
// that took it has sent end of interrupt.
#include "platform/devices.h"

namespace pc {
namespace dev {
namespace {
struct Keyboard {
  std::deque<uint8_t> queue;
  bool in_service = false;  // a byte was delivered and its end of interrupt is outstanding
  uint8_t output = 0;       // what port 60h reads
  uint8_t port61 = 0x0C;
};
Keyboard keyboard;
}  // namespace

void reset_keyboard() { keyboard = Keyboard{}; }

bool keyboard_port_read(uint16_t port, uint8_t& value) {
  if (port == 0x60) {
    value = keyboard.output;
    return true;
  }
  if (port == 0x61) {
    value = keyboard.port61;
    return true;
  }
  if (port == 0x64) {
    value = keyboard.in_service ? 0x1D : 0x1C;  // output buffer full while a byte is presented
    return true;
  }
  return false;
}

bool keyboard_port_write(uint16_t port, uint8_t value) {
  if (port == 0x61) {
    keyboard.port61 = value;
    return true;
  }
  if (port == 0x20) {
    if (value == 0x20 && keyboard.in_service) keyboard.in_service = false;
    return true;
  }
  return false;
}

bool keyboard_pending() { return !keyboard.in_service && !keyboard.queue.empty(); }

void keyboard_deliver() {
  while (keyboard_pending()) {
    keyboard.output = keyboard.queue.front();
    keyboard.queue.pop_front();
    const FarPointer vector = irq.vectors[0x09];
    if (!is_program_routine(vector)) continue;  // the BIOS takes the byte and acknowledges it
    keyboard.in_service = true;
    call_interrupt_routine(vector);
  }
}

}  // namespace dev

void keyboard_byte(uint8_t byte) {
  dev::keyboard.queue.push_back(byte);
  dev::deliver_pending();
}

bool keyboard_idle() { return dev::keyboard.queue.empty() && !dev::keyboard.in_service; }

}  // namespace pc
