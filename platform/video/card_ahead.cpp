// Ahead V5000 (version B): one bank register in the graphics controller, read and write banks
// apart.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t BANK = 0x0D;

// GR0Dh Bank (read/write)
//   bits 0-3  write bank: stores through the window go to 64 KB x this
//   bits 4-7  read bank: loads come from 64 KB x this
void decode() {
  const uint8_t bank = video.gr[BANK];
  set_window_bases((bank >> 4) * WINDOW_SIZE, (bank & 0x0Fu) * WINDOW_SIZE);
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

void bios_mode_set() { bios_out_indexed(0x3CE, BANK, 0x00); }

// VBE window A is the write bank, window B the read bank.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window > 1 || position > 0x0F) return false;
  const uint8_t now = bios_in_indexed(0x3CE, BANK);
  const auto p = static_cast<uint8_t>(position);
  bios_out_indexed(0x3CE, BANK,
                   window == 0 ? static_cast<uint8_t>((now & 0xF0) | p) : static_cast<uint8_t>((now & 0x0F) | p << 4));
  return true;
}

uint32_t bios_window(uint8_t window) {
  const uint8_t now = bios_in_indexed(0x3CE, BANK);
  return window == 0 ? now & 0x0Fu : now >> 4u;
}

}  // namespace

const Card ahead_card{power_on,
                      port_read,
                      port_write,
                      bios_mode_set,
                      bios_set_window,
                      bios_window,
                      {VBE_WINDOW_WRITE, VBE_WINDOW_READ, 64},
                      {{0x61, 640, 480}, {0x62, 800, 600}, {0x63, 1024, 768}, {0, 0, 0}}};

}  // namespace pc::dev
