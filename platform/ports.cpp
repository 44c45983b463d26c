// Port input and output: each access costs about a microsecond of bus time and goes to the device
// that decodes the port. Ports nobody decodes read as 0xFF.
#include "platform/devices.h"

namespace pc {
namespace {
uint64_t port_cost() { return dev::host.profile.port_access_ns; }
}

uint8_t inportb(uint16_t port) {
  ++dev::host.counters.port_reads;
  dev::charge(port_cost());
  uint8_t value = 0xFF;
  if (dev::video_port_read(port, value)) return value;
  if (dev::keyboard_port_read(port, value)) return value;
  return 0xFF;
}

void outportb(uint16_t port, uint8_t value) {
  ++dev::host.counters.port_writes;
  if (!dev::video_port_write(port, value)) dev::keyboard_port_write(port, value);
  dev::charge(port_cost());
}

uint16_t inportw(uint16_t port) {
  const uint8_t low = inportb(port);
  const uint8_t high = inportb(static_cast<uint16_t>(port + 1));
  return static_cast<uint16_t>(low | high << 8);
}

void outportw(uint16_t port, uint16_t value) {
  ++dev::host.counters.port_writes;
  // One bus cycle that loads an index register and its data register together.
  if (!dev::video_port_write(port, static_cast<uint8_t>(value)))
    dev::keyboard_port_write(port, static_cast<uint8_t>(value));
  const uint16_t next = static_cast<uint16_t>(port + 1);
  if (!dev::video_port_write(next, static_cast<uint8_t>(value >> 8)))
    dev::keyboard_port_write(next, static_cast<uint8_t>(value >> 8));
  dev::charge(port_cost());
}

}  // namespace pc
