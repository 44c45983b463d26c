// Genoa GVGA: the Memory Segment register in the sequencer, read and write segments apart, with
// the segment size in bit 6.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t MEMORY_SEGMENT = 0x06;
constexpr uint8_t SEGMENTS_OF_64KB = 0x40;

// SR06h Memory Segment (read/write)
//   bits 0-2  write segment
//   bits 3-5  read segment
//   bit 6     segments of 64 KB (clear: 128 KB, the window showing the first 64 KB of each)
//   bit 7     other functions
void decode() {
  const uint8_t segment = video.seq[MEMORY_SEGMENT];
  const uint32_t size = (segment & SEGMENTS_OF_64KB) != 0 ? WINDOW_SIZE : 2 * WINDOW_SIZE;
  set_window_bases(((segment >> 3) & 0x07u) * size, (segment & 0x07u) * size);
}

void power_on() { video.seq[MEMORY_SEGMENT] = SEGMENTS_OF_64KB; }

bool port_read(uint16_t, uint8_t&) { return false; }  // reads back as written

bool port_write(uint16_t port, uint8_t value) {
  if (!sequencer_register(port, MEMORY_SEGMENT)) return false;
  video.seq[MEMORY_SEGMENT] = value;
  bank_register_written();
  decode();
  return true;
}

void bios_mode_set() { bios_out_indexed(0x3C4, MEMORY_SEGMENT, SEGMENTS_OF_64KB); }

// VBE window A is the write segment, window B the read segment.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window > 1 || position > 0x07) return false;
  const uint8_t now = bios_in_indexed(0x3C4, MEMORY_SEGMENT);
  const auto p = static_cast<uint8_t>(position);
  bios_out_indexed(0x3C4, MEMORY_SEGMENT,
                   window == 0 ? static_cast<uint8_t>((now & 0xF8) | p) : static_cast<uint8_t>((now & 0xC7) | p << 3));
  return true;
}

uint32_t bios_window(uint8_t window) {
  const uint8_t now = bios_in_indexed(0x3C4, MEMORY_SEGMENT);
  return window == 0 ? now & 0x07u : (now >> 3) & 0x07u;
}

}  // namespace

const Card genoa_card{power_on,
                      port_read,
                      port_write,
                      bios_mode_set,
                      bios_set_window,
                      bios_window,
                      {VBE_WINDOW_WRITE, VBE_WINDOW_READ, 64},
                      {{0x2E, 640, 480}, {0x30, 800, 600}, {0x38, 1024, 768}, {0, 0, 0}}};

}  // namespace pc::dev
