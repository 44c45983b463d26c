// Genoa GVGA: the Memory Segment register in the sequencer, read and write segments apart, with
// the segment size in bit 6.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t MEMORY_SEGMENT = 0x06;
constexpr uint8_t SEGMENTS_OF_64KB = 0x40;
constexpr CardRegister MEMORY_SEGMENT_REGISTER{SEQUENCER_INDEX, MEMORY_SEGMENT};
constexpr SplitBanks SEGMENTS{3};

// SR06h Memory Segment (read/write)
//   bits 0-2  write segment
//   bits 3-5  read segment
//   bit 6     segments of 64 KB (clear: 128 KB, the window showing the first 64 KB of each)
//   bit 7     other functions
void decode() {
  const uint8_t segment = video.seq[MEMORY_SEGMENT];
  const uint32_t size = (segment & SEGMENTS_OF_64KB) != 0 ? WINDOW_SIZE : 2 * WINDOW_SIZE;
  set_window_bases(SEGMENTS.read_bank(segment) * size, SEGMENTS.write_bank(segment) * size);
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

void bios_mode_set() { MEMORY_SEGMENT_REGISTER.bios_write(SEGMENTS_OF_64KB); }

// VBE window A is the write segment, window B the read segment.
bool bios_set_window(uint8_t window, uint32_t position) {
  return SEGMENTS.bios_set_window(MEMORY_SEGMENT_REGISTER, window, position);
}

uint32_t bios_window(uint8_t window) { return SEGMENTS.bios_window(MEMORY_SEGMENT_REGISTER, window); }

}  // namespace

const Card genoa_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_WRITE, .window_b_attributes = VBE_WINDOW_READ, .granularity_kb = 64},
    .modes = {{0x2E, 640, 480}, {0x30, 800, 600}, {0x38, 1024, 768}, {0, 0, 0}},
};

}  // namespace pc::dev
