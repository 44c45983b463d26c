// A card of no family the program knows (the plain VGA of --adapter vga and vesa): its window
// register sits at a sequencer index no family's routine writes, so only its own VBE BIOS moves
// the window, and its BIOS knows no 256-colour modes beyond mode 13h.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t WINDOW_POSITION = 0x1F;

// SR1Fh Window Position: bits 0-7, the 64 KB bank for loads and stores through the window
void decode() {
  const uint32_t bank = video.seq[WINDOW_POSITION];
  set_window_bases(bank * WINDOW_SIZE, bank * WINDOW_SIZE);
}

void power_on() { video.seq[WINDOW_POSITION] = 0; }

bool port_read(uint16_t, uint8_t&) { return false; }

bool port_write(uint16_t port, uint8_t value) {
  if (!sequencer_register(port, WINDOW_POSITION)) return false;
  video.seq[WINDOW_POSITION] = value;
  bank_register_written();
  decode();
  return true;
}

void bios_mode_set() { bios_out_indexed(SEQUENCER_INDEX, WINDOW_POSITION, 0x00); }

bool bios_set_window(uint8_t window, uint32_t position) {
  if (window != 0 || position > 0xFF) return false;
  bios_out_indexed(SEQUENCER_INDEX, WINDOW_POSITION, static_cast<uint8_t>(position));
  return true;
}

uint32_t bios_window(uint8_t window) { return window == 0 ? bios_in_indexed(SEQUENCER_INDEX, WINDOW_POSITION) : 0; }

}  // namespace

const Card vga_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_READ_WRITE, .window_b_attributes = 0, .granularity_kb = 64},
    .modes = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

}  // namespace pc::dev
