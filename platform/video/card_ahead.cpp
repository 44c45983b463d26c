// Ahead V5000 (version B): one bank register in the graphics controller, read and write banks
// apart.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t BANK = 0x0D;
constexpr CardRegister BANK_REGISTER{GRAPHICS_INDEX, BANK};
constexpr SplitBanks BANKS{4};

// GR0Dh Bank (read/write)
//   bits 0-3  write bank: stores through the window go to 64 KB x this
//   bits 4-7  read bank: loads come from 64 KB x this
void decode() {
  const uint8_t bank = video.gr[BANK];
  set_window_bases(BANKS.read_bank(bank) * WINDOW_SIZE, BANKS.write_bank(bank) * WINDOW_SIZE);
}

void power_on() { video.gr[BANK] = 0; }

bool port_read(uint16_t, uint8_t&) { return false; }  // reads back as written

bool port_write(uint16_t port, uint8_t value) {
  if (!graphics_register(port, BANK)) return false;
  video.gr[BANK] = value;
  bank_register_written();
  decode();
  return true;
}

void bios_mode_set() { BANK_REGISTER.bios_write(0x00); }

// VBE window A is the write bank, window B the read bank.
bool bios_set_window(uint8_t window, uint32_t position) {
  return BANKS.bios_set_window(BANK_REGISTER, window, position);
}

uint32_t bios_window(uint8_t window) { return BANKS.bios_window(BANK_REGISTER, window); }

}  // namespace

const Card ahead_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_WRITE, .window_b_attributes = VBE_WINDOW_READ, .granularity_kb = 64},
    .modes = {{0x61, 640, 480}, {0x62, 800, 600}, {0x63, 1024, 768}, {0, 0, 0}},
};

}  // namespace pc::dev
