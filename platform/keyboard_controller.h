// The keyboard and its controller, ports 60h, 61h and 64h (keyboard_controller.cpp), with the
// BIOS keyboard handler behind IRQ 1.
//
// Only platform/ includes this.
#pragma once

#include <cstdint>
#include <deque>

namespace pc::dev {

// Part of the machine record (machine_state.h).
struct KeyboardController {
  std::deque<uint8_t> sending;  // bytes the keyboard has still to send
  bool output_full = false;
  uint8_t output = 0;           // what port 60h reads
  uint8_t port61 = 0x0C;
  bool operator==(const KeyboardController&) const = default;
};
extern KeyboardController& keyboard;
bool keyboard_port_read(uint16_t port, uint8_t& value);
bool keyboard_port_write(uint16_t port, uint8_t value);
void keyboard_interrupt();  // IRQ 1: vector 09h, or the BIOS's handler while that is the original

}  // namespace pc::dev
