// ATI VGA Wonder (28800): the extended registers behind the index and data ports 1CEh and 1CFh,
// the bank in register B2h, single or dual paging.
#include <array>

#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint16_t EXTENDED_INDEX = 0x1CE;  // and the data port after it
constexpr uint16_t EXTENDED_DATA = 0x1CF;
constexpr uint8_t PAGE_SELECT = 0xB2;
constexpr uint8_t PAGING = 0xBE;

// 1CEh the index of an extended register, 1CFh its data
// B2h Page Select
//   bits 1-4  single paging: the 64 KB page for loads and stores; dual paging: the write page
//   bits 5-7  dual paging: bits 0-2 of the read page
//   bit 0     dual paging: bit 3 of the read page
// BEh bit 3   dual paging on
void decode() {
  const uint8_t select = video.cards.ati.extended[PAGE_SELECT];
  const uint32_t write = (select >> 1) & 0x0Fu;
  const uint32_t read = (video.cards.ati.extended[PAGING] & 0x08) != 0 ? (select >> 5) | (select & 0x01u) << 3 : write;
  set_window_bases(read * WINDOW_SIZE, write * WINDOW_SIZE);
}

void power_on() { video.cards.ati = AtiRegisters{}; }

bool port_read(uint16_t port, uint8_t& value) {
  if (port == EXTENDED_INDEX) {
    value = video.cards.ati.index;
    return true;
  }
  if (port == EXTENDED_DATA) {
    value = video.cards.ati.extended[video.cards.ati.index];
    return true;
  }
  return false;
}

bool port_write(uint16_t port, uint8_t value) {
  if (port == EXTENDED_INDEX) {
    video.cards.ati.index = value;
    return true;
  }
  if (port != EXTENDED_DATA) return false;
  video.cards.ati.extended[video.cards.ati.index] = value;
  if (video.cards.ati.index == PAGE_SELECT) bank_register_written();
  if (video.cards.ati.index == PAGE_SELECT || video.cards.ati.index == PAGING) decode();
  return true;
}

void bios_mode_set() {
  bios_out_indexed(EXTENDED_INDEX, PAGING, static_cast<uint8_t>(bios_in_indexed(EXTENDED_INDEX, PAGING) & ~0x08));
  bios_out_indexed(EXTENDED_INDEX, PAGE_SELECT, 0x00);
}

// One VBE window, A (single paging).
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window != 0 || position > 0x0F) return false;
  const uint8_t now = bios_in_indexed(EXTENDED_INDEX, PAGE_SELECT);
  bios_out_indexed(EXTENDED_INDEX, PAGE_SELECT, static_cast<uint8_t>((now & 0xE1) | position << 1));
  return true;
}

uint32_t bios_window(uint8_t window) {
  return window == 0 ? (bios_in_indexed(EXTENDED_INDEX, PAGE_SELECT) >> 1) & 0x0Fu : 0;
}

}  // namespace

const Card ati_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_READ_WRITE, .window_b_attributes = 0, .granularity_kb = 64},
    .modes = {{0x62, 640, 480}, {0x63, 800, 600}, {0, 0, 0}, {0, 0, 0}},
};

}  // namespace pc::dev
