// Port input and output: each access costs about a microsecond of bus time and goes to the device
// that decodes the port. Ports nobody decodes read as 0xFF.
#include "platform/clock.h"
#include "platform/interrupt_controller.h"
#include "platform/keyboard_controller.h"
#include "platform/owner.h"
#include "platform/video/video.h"

namespace pc {
namespace {
uint64_t port_cost() { return dev::owner.profile.port_access_ns; }

void write_port(uint16_t port, uint8_t value) {
  if (dev::video_port_write(port, value)) return;
  if (dev::keyboard_port_write(port, value)) return;
  dev::interrupt_controller_port_write(port, value);
}
}

uint8_t inportb(uint16_t port) {
  ++dev::owner.counters.port_reads;
  dev::charge(port_cost());
  uint8_t value = 0xFF;
  if (dev::video_port_read(port, value)) return value;
  if (dev::keyboard_port_read(port, value)) return value;
  if (dev::interrupt_controller_port_read(port, value)) return value;
  return 0xFF;
}

void outportb(uint16_t port, uint8_t value) {
  ++dev::owner.counters.port_writes;
  write_port(port, value);
  dev::charge(port_cost());
}

void outportw(uint16_t port, uint16_t value) {
  ++dev::owner.counters.port_writes;
  // One bus cycle that loads an index register and its data register together.
  write_port(port, static_cast<uint8_t>(value));
  write_port(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  dev::charge(port_cost());
}

}  // namespace pc
