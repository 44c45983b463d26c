// The SVGA card families: the registers each card decodes beyond the plain VGA's, and what its
// video BIOS does with them. Each family lives in a file of its own (card_*.cpp) with the bit
// layout of its registers above their handlers; the VGA core (vga_ports.cpp) offers every port
// access to the profile's card first.
//
// Only platform/video/ includes this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/owner.h"
#include "platform/video/video.h"

namespace pc::dev {

// The VGA's index and data ports: the sequencer (SRxxh) and the graphics controller (GRxxh).
constexpr uint16_t SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t SEQUENCER_DATA = 0x3C5;
constexpr uint16_t GRAPHICS_INDEX = 0x3CE;
constexpr uint16_t GRAPHICS_DATA = 0x3CF;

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
// The cards in the order of the chipsets (chipsets.cpp), and the card of the machine's profile:
// inline, since every port access the VGA decodes asks for it.
constexpr std::size_t CHIPSETS = static_cast<std::size_t>(Chipset::vga) + 1;
extern const std::array<const Card*, CHIPSETS> cards_by_chipset;
inline const Card& card() { return *cards_by_chipset[static_cast<std::size_t>(owner.profile.chipset)]; }

// Port accesses of the BIOS itself: the same decode as the program's, without the bus time (the
// BIOS call is charged as a whole).
void bios_out(uint16_t port, uint8_t value);
uint8_t bios_in(uint16_t port);
void bios_out_indexed(uint16_t index_port, uint8_t index, uint8_t value);
uint8_t bios_in_indexed(uint16_t index_port, uint8_t index);

// A data port access that reaches the given sequencer or graphics controller index.
inline bool sequencer_register(uint16_t port, uint8_t index) {
  return port == SEQUENCER_DATA && video.seq_index == index;
}
inline bool graphics_register(uint16_t port, uint8_t index) {
  return port == GRAPHICS_DATA && video.gr_index == index;
}

// Counts a write that reached a register holding a bank or window position.
inline void bank_register_written() { ++owner.counters.bank_register_writes; }

// A card register as its BIOS reaches it: at a port of its own, or at an index behind an index
// port (the data port follows it).
struct CardRegister {
  uint16_t port;
  int index = -1;  // -1: the register is the port itself
  uint8_t bios_read() const {
    return index < 0 ? bios_in(port) : bios_in_indexed(port, static_cast<uint8_t>(index));
  }
  void bios_write(uint8_t value) const {
    if (index < 0) {
      bios_out(port, value);
    } else {
      bios_out_indexed(port, static_cast<uint8_t>(index), value);
    }
  }
};

// A bank register split in two fields of `width` bits: the write bank from bit 0, the read bank
// above it, any bits above both kept as they are. VBE window A is the write bank, window B the
// read bank.
struct SplitBanks {
  unsigned width;

  uint32_t largest() const { return (1u << width) - 1; }
  uint32_t write_bank(uint8_t value) const { return value & largest(); }
  uint32_t read_bank(uint8_t value) const { return (value >> width) & largest(); }
  // The BIOS's VBE window control through such a register (Card::bios_set_window, bios_window).
  bool bios_set_window(const CardRegister& reg, uint8_t window, uint32_t position) const {
    if (window > 1 || position > largest()) return false;
    const unsigned shift = window == 0 ? 0 : width;
    reg.bios_write(static_cast<uint8_t>((reg.bios_read() & ~(largest() << shift)) | position << shift));
    return true;
  }
  uint32_t bios_window(const CardRegister& reg, uint8_t window) const {
    const uint8_t value = reg.bios_read();
    return window == 0 ? write_bank(value) : read_bank(value);
  }
};

// A bank register at a port of its own (3CDh on the Tseng Labs cards): it reads back as written,
// and a write counts as a bank register write and moves the window (decode).
inline bool own_port_read(uint16_t port, uint16_t own, uint8_t reg, uint8_t& value) {
  if (port != own) return false;
  value = reg;
  return true;
}
inline bool own_port_write(uint16_t port, uint16_t own, uint8_t& reg, uint8_t value, void (*decode)()) {
  if (port != own) return false;
  reg = value;
  bank_register_written();
  decode();
  return true;
}

}  // namespace pc::dev
