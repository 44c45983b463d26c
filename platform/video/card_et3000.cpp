// Tseng Labs ET3000: the Segment Select register at 3CDh, with the segment size in its top bits.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t SEGMENTS_OF_64KB = 0x40;

uint8_t segment_select = SEGMENTS_OF_64KB;

// 3CDh Segment Select (read/write)
//   bits 0-2  write segment
//   bits 3-5  read segment
//   bits 6-7  segment configuration: 00 segments of 128 KB (the window shows the first 64 KB of
//             each), 01 segments of 64 KB, 10 and 11 no segmenting (the window shows the first
//             64 KB of video memory whatever the segment bits say)
void decode() {
  const uint32_t configuration = segment_select >> 6;
  const uint32_t size = configuration == 0 ? 2 * WINDOW_SIZE : configuration == 1 ? WINDOW_SIZE : 0;
  set_window_bases(((segment_select >> 3) & 0x07u) * size, (segment_select & 0x07u) * size);
}

void power_on() { segment_select = SEGMENTS_OF_64KB; }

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

void bios_mode_set() { bios_out(0x3CD, SEGMENTS_OF_64KB); }

// VBE window A is the write segment, window B the read segment; the configuration is kept.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window > 1 || position > 0x07) return false;
  const uint8_t now = bios_in(0x3CD);
  const auto p = static_cast<uint8_t>(position);
  bios_out(0x3CD, window == 0 ? static_cast<uint8_t>((now & 0xF8) | p) : static_cast<uint8_t>((now & 0xC7) | p << 3));
  return true;
}

uint32_t bios_window(uint8_t window) {
  const uint8_t now = bios_in(0x3CD);
  return window == 0 ? now & 0x07u : (now >> 3) & 0x07u;
}

}  // namespace

const Card et3000_card{power_on,
                       port_read,
                       port_write,
                       bios_mode_set,
                       bios_set_window,
                       bios_window,
                       {VBE_WINDOW_WRITE, VBE_WINDOW_READ, 64},
                       {{0x2E, 640, 480}, {0x30, 800, 600}, {0, 0, 0}, {0, 0, 0}}};

}  // namespace pc::dev
