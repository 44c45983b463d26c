// ZyMOS POACH: the bank in sequencer register 0Eh, three bits with bit 1 inverted.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t BANK = 0x0E;

// SR0Eh (read/write)
//   bits 0-2  the 64 KB bank for loads and stores through the window; bit 1 is inverted as it
//             is stored, so the bank is the value XOR 02h
//   bit 3     unused
//   bits 4-7  other functions
void decode() {
  const uint32_t bank = (video.seq[BANK] & 0x07u) ^ 0x02u;
  set_window_bases(bank * WINDOW_SIZE, bank * WINDOW_SIZE);
}

void power_on() { video.seq[BANK] = 0x02; }

bool port_read(uint16_t, uint8_t&) { return false; }  // reads back as written

bool port_write(uint16_t port, uint8_t value) {
  if (!sequencer_register(port, BANK)) return false;
  video.seq[BANK] = value;
  bank_register_written();
  decode();
  return true;
}

void bios_mode_set() { bios_out_indexed(SEQUENCER_INDEX, BANK, static_cast<uint8_t>((video.seq[BANK] & 0xF0) | 0x02)); }

// One VBE window, A.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window != 0 || position > 0x07) return false;
  const uint8_t now = bios_in_indexed(SEQUENCER_INDEX, BANK);
  bios_out_indexed(SEQUENCER_INDEX, BANK, static_cast<uint8_t>((now & 0xF0) | (position ^ 0x02)));
  return true;
}

uint32_t bios_window(uint8_t window) {
  return window == 0 ? (bios_in_indexed(SEQUENCER_INDEX, BANK) & 0x07u) ^ 0x02u : 0;
}

}  // namespace

const Card poach_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_READ_WRITE, .window_b_attributes = 0, .granularity_kb = 64},
    .modes = {{0x5D, 640, 480}, {0x5E, 800, 600}, {0, 0, 0}, {0, 0, 0}},
};

}  // namespace pc::dev
