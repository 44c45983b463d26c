// Tseng Labs ET3000: the Segment Select register at 3CDh, with the segment size in its top bits.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint16_t SEGMENT_SELECT_PORT = 0x3CD;
constexpr CardRegister SEGMENT_SELECT{SEGMENT_SELECT_PORT};
constexpr SplitBanks SEGMENTS{3};
constexpr uint8_t SEGMENTS_OF_64KB = 0x40;

// 3CDh Segment Select (read/write)
//   bits 0-2  write segment
//   bits 3-5  read segment
//   bits 6-7  segment configuration: 00 segments of 128 KB (the window shows the first 64 KB of
//             each), 01 segments of 64 KB, 10 and 11 no segmenting (the window shows the first
//             64 KB of video memory whatever the segment bits say)
void decode() {
  const uint8_t select = video.cards.segment_select;
  const uint32_t configuration = select >> 6;
  const uint32_t size = configuration == 0 ? 2 * WINDOW_SIZE : configuration == 1 ? WINDOW_SIZE : 0;
  set_window_bases(SEGMENTS.read_bank(select) * size, SEGMENTS.write_bank(select) * size);
}

void power_on() { video.cards.segment_select = SEGMENTS_OF_64KB; }

bool port_read(uint16_t port, uint8_t& value) {
  return own_port_read(port, SEGMENT_SELECT_PORT, video.cards.segment_select, value);
}

bool port_write(uint16_t port, uint8_t value) {
  return own_port_write(port, SEGMENT_SELECT_PORT, video.cards.segment_select, value, decode);
}

void bios_mode_set() { SEGMENT_SELECT.bios_write(SEGMENTS_OF_64KB); }

// VBE window A is the write segment, window B the read segment; the configuration is kept.
bool bios_set_window(uint8_t window, uint32_t position) {
  return SEGMENTS.bios_set_window(SEGMENT_SELECT, window, position);
}

uint32_t bios_window(uint8_t window) { return SEGMENTS.bios_window(SEGMENT_SELECT, window); }

}  // namespace

const Card et3000_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_WRITE, .window_b_attributes = VBE_WINDOW_READ, .granularity_kb = 64},
    .modes = {{0x2E, 640, 480}, {0x30, 800, 600}, {0, 0, 0}, {0, 0, 0}},
};

}  // namespace pc::dev
