// The SVGA card families: the registers each card decodes beyond the plain VGA's, and what its
// video BIOS does with them. Each family lives in a file of its own (card_*.cpp) with the bit
// layout of its registers above their handlers; the VGA core (vga_ports.cpp) offers every port
// access to the profile's card first.
//
// Only platform/video/ includes this.
#pragma once

#include <cstdint>

#include "platform/video/video.h"

namespace pc::dev {

// A 256-colour mode the card's BIOS sets with INT 10h function 00h.
struct BiosMode {
  uint8_t number;
  uint16_t width, height;
};

// The VBE window layout the card's BIOS reports (4F01h) and serves (4F05h).
struct VbeWindows {
  uint8_t window_a_attributes;  // bit 0 present, bit 1 readable, bit 2 writeable
  uint8_t window_b_attributes;  // 0: there is no window B
  uint16_t granularity_kb;      // the step of a window position
};
constexpr uint8_t VBE_WINDOW_READ_WRITE = 0x07;
constexpr uint8_t VBE_WINDOW_READ = 0x03;
constexpr uint8_t VBE_WINDOW_WRITE = 0x05;

struct Card {
  // The extension registers as the power-on self-test of the card's BIOS leaves them.
  void (*power_on)();
  // Port accesses the card decodes beyond the plain VGA's; false leaves the port to the VGA core.
  bool (*port_read)(uint16_t port, uint8_t& value);
  bool (*port_write)(uint16_t port, uint8_t value);
  // What the BIOS writes into the extension registers at every mode set (through bios_out).
  void (*bios_mode_set)();
  // The BIOS's VBE window control through the card's own registers: window 0 (A) or 1 (B) to a
  // position in granules; false when the window or the position does not exist on the card.
  bool (*bios_set_window)(uint8_t window, uint32_t position);
  // The position the registers hold now for window 0 or 1.
  uint32_t (*bios_window)(uint8_t window);
  VbeWindows vbe;
  BiosMode modes[4];  // the 640 x 480, 800 x 600, 1024 x 768 and 1280 x 1024 modes its BIOS knows
};

extern const Card et4000_card, et3000_card, cirrus_card, paradise_card, ahead_card, trident_card,
    genoa_card, poach_card, ati_card, vga_card;
// The card of the machine's profile.
const Card& card();

// Port accesses of the BIOS itself: the same decode as the program's, without the bus time (the
// BIOS call is charged as a whole).
void bios_out(uint16_t port, uint8_t value);
uint8_t bios_in(uint16_t port);
void bios_out_indexed(uint16_t index_port, uint8_t index, uint8_t value);
uint8_t bios_in_indexed(uint16_t index_port, uint8_t index);

// A data port access at 3C5h or 3CFh that reaches the given sequencer or graphics index.
inline bool sequencer_register(uint16_t port, uint8_t index) {
  return port == 0x3C5 && video.seq_index == index;
}
inline bool graphics_register(uint16_t port, uint8_t index) {
  return port == 0x3CF && video.gr_index == index;
}

// Counts a write that reached a register holding a bank or window position.
void bank_register_written();

}  // namespace pc::dev
