// The 8259 interrupt controller (interrupt_controller.cpp): the request lines of the timer, the
// keyboard and the mouse, and what the controller hands to the processor.
//
// Only platform/ includes this.
#pragma once

#include <cstdint>

namespace pc::dev {

constexpr uint8_t IRQ_TIMER = 0;
constexpr uint8_t IRQ_KEYBOARD = 1;
constexpr uint8_t IRQ_MOUSE = 4;  // a serial mouse on COM1
// Part of the machine record (machine_state.h).
struct InterruptController {
  uint8_t irr = 0;  // requests latched, one per line
  uint8_t isr = 0;  // lines in service, until their end of interrupt
  uint8_t imr = 0;  // masked lines
  bool read_isr = false;  // port 20h reads the ISR instead of the IRR
  bool operator==(const InterruptController&) const = default;
};
extern InterruptController& pic;
void raise_irq(uint8_t line);
void end_of_interrupt();  // non-specific: the highest-priority line in service
// The line the controller would hand to the processor now (-1 for none), and taking it.
int next_interrupt_request();
bool interrupt_request_waiting();
int acknowledge_interrupt();
bool interrupt_controller_port_read(uint16_t port, uint8_t& value);
bool interrupt_controller_port_write(uint16_t port, uint8_t value);

}  // namespace pc::dev
