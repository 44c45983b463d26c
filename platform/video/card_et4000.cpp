// Tseng Labs ET4000: one Segment Select register at 3CDh, read and write segments apart.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint16_t SEGMENT_SELECT_PORT = 0x3CD;
constexpr CardRegister SEGMENT_SELECT{SEGMENT_SELECT_PORT};
constexpr SplitBanks SEGMENTS{4};

// 3CDh Segment Select (read/write)
//   bits 0-3  write segment: stores through the window go to video memory at 64 KB x this
//   bits 4-7  read segment: loads through the window come from 64 KB x this
void decode() {
  const uint8_t select = video.cards.segment_select;
  set_window_bases(SEGMENTS.read_bank(select) * WINDOW_SIZE, SEGMENTS.write_bank(select) * WINDOW_SIZE);
}

void power_on() { video.cards.segment_select = 0; }

bool port_read(uint16_t port, uint8_t& value) {
  return own_port_read(port, SEGMENT_SELECT_PORT, video.cards.segment_select, value);
}

bool port_write(uint16_t port, uint8_t value) {
  return own_port_write(port, SEGMENT_SELECT_PORT, video.cards.segment_select, value, decode);
}

void bios_mode_set() { SEGMENT_SELECT.bios_write(0x00); }

// VBE window A is the write segment, window B the read segment.
bool bios_set_window(uint8_t window, uint32_t position) {
  return SEGMENTS.bios_set_window(SEGMENT_SELECT, window, position);
}

uint32_t bios_window(uint8_t window) { return SEGMENTS.bios_window(SEGMENT_SELECT, window); }

}  // namespace

const Card et4000_card{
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
