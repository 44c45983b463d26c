// The 8259 programmable interrupt controller (master, ports 20h and 21h), and the hardware
// interrupts it hands to the processor: IRQ 0 the timer, IRQ 1 the keyboard, IRQ 4 the mouse.
//
// A device raises its request line; the controller latches one request per line in the
// interrupt request register (IRR), however often the line is raised before the processor takes
// it, so a request that comes while the same line is still pending is lost. When the processor
// has interrupts enabled, the highest-priority request (IRQ 0 first) whose line is not masked
// and not blocked by a line of equal or higher priority in service is acknowledged: its IRR bit
// moves to the in-service register (ISR) and the line's handler runs. The ISR bit stays until
// the handler sends an end of interrupt; until then that line and every lower one wait.
//
// Port 20h, write: ICW1 (bit 4 set; the initialisation sequence is accepted and ignored, the
//   BIOS's programming stays), OCW2 (bits 4-3 = 00; 20h non-specific EOI clears the highest ISR
//   bit, 60h + n specific EOI clears ISR bit n), OCW3 (bits 4-3 = 01; bits 1-0 = 10 select the
//   IRR for reads of 20h, 11 the ISR).
// Port 20h, read: the IRR or the ISR, as OCW3 selected (IRR after power-on).
// Port 21h: the interrupt mask register (bit n set masks IRQ n); power-on leaves it 0 here, the
//   lines the machine has all enabled.
#include "platform/interrupt_controller.h"

namespace pc {
namespace dev {

void raise_irq(uint8_t line) { pic.irr = static_cast<uint8_t>(pic.irr | 1u << line); }

void end_of_interrupt() {
  for (uint8_t line = 0; line < 8; ++line) {
    if (pic.isr & 1u << line) {
      pic.isr = static_cast<uint8_t>(pic.isr & ~(1u << line));
      return;
    }
  }
}

int next_interrupt_request() {
  for (uint8_t line = 0; line < 8; ++line) {
    const uint8_t bit = static_cast<uint8_t>(1u << line);
    if (pic.isr & bit) return -1;  // in service: this line and every lower one wait
    if (pic.irr & bit & ~pic.imr) return line;
  }
  return -1;
}

bool interrupt_request_waiting() { return next_interrupt_request() >= 0; }

int acknowledge_interrupt() {
  const int line = next_interrupt_request();
  if (line < 0) return -1;
  pic.irr = static_cast<uint8_t>(pic.irr & ~(1u << line));
  pic.isr = static_cast<uint8_t>(pic.isr | 1u << line);
  return line;
}

bool interrupt_controller_port_read(uint16_t port, uint8_t& value) {
  if (port == 0x20) {
    value = pic.read_isr ? pic.isr : pic.irr;
    return true;
  }
  if (port == 0x21) {
    value = pic.imr;
    return true;
  }
  return false;
}

bool interrupt_controller_port_write(uint16_t port, uint8_t value) {
  if (port == 0x21) {
    pic.imr = value;
    return true;
  }
  if (port != 0x20) return false;
  if (value & 0x10) return true;  // ICW1: the BIOS's initialisation stays in force
  if ((value & 0x18) == 0x08) {   // OCW3
    if ((value & 0x03) == 0x02) pic.read_isr = false;
    if ((value & 0x03) == 0x03) pic.read_isr = true;
    return true;
  }
  // OCW2: bits 7-5 = 001 non-specific EOI, 011 specific EOI of the line in bits 2-0.
  const uint8_t command = static_cast<uint8_t>(value >> 5);
  if (command == 0x1) end_of_interrupt();
  if (command == 0x3) pic.isr = static_cast<uint8_t>(pic.isr & ~(1u << (value & 0x07)));
  return true;
}

}  // namespace dev
}  // namespace pc
