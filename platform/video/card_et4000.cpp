// Tseng Labs ET4000: one Segment Select register at 3CDh, read and write segments apart.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

uint8_t segment_select = 0;

// 3CDh Segment Select (read/write)
//   bits 0-3  write segment: stores through the window go to video memory at 64 KB x this
//   bits 4-7  read segment: loads through the window come from 64 KB x this
void decode() {
  set_window_bases((segment_select >> 4) * WINDOW_SIZE, (segment_select & 0x0Fu) * WINDOW_SIZE);
}

void power_on() { segment_select = 0; }

bool port_read(uint16_t port, uint8_t& value) {
  if (port != 0x3CD) return false;
  value = segment_select;
  return true;
}

bool port_write(uint16_t port, uint8_t value) {
  if (port != 0x3CD) return false;
  segment_select = value;
  bank_register_written();
  decode();
  return true;
}

void bios_mode_set() { bios_out(0x3CD, 0x00); }

// VBE window A is the write segment, window B the read segment.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window > 1 || position > 0x0F) return false;
  const uint8_t now = bios_in(0x3CD);
  const auto p = static_cast<uint8_t>(position);
  bios_out(0x3CD, window == 0 ? static_cast<uint8_t>((now & 0xF0) | p) : static_cast<uint8_t>((now & 0x0F) | p << 4));
  return true;
}

uint32_t bios_window(uint8_t window) {
  const uint8_t now = bios_in(0x3CD);
  return window == 0 ? now & 0x0Fu : now >> 4u;
}

}  // namespace

const Card et4000_card{power_on,
                       port_read,
                       port_write,
                       bios_mode_set,
                       bios_set_window,
                       bios_window,
                       {VBE_WINDOW_WRITE, VBE_WINDOW_READ, 64},
                       {{0x2E, 640, 480}, {0x30, 800, 600}, {0x38, 1024, 768}, {0, 0, 0}}};

}  // namespace pc::dev
