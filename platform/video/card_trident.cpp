// Trident TVGA 8900: the sequencer's old and new register sets, and the bank in the new Mode
// Control 1 register with its bit 1 inverted.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t HARDWARE_VERSION = 0x0B;
constexpr uint8_t MODE_CONTROL = 0x0E;

// SR0Bh Hardware Version (read only): a read switches SR0Dh and SR0Eh to their new-mode
//       registers, a write switches them to the old-mode ones
// SR0Eh new mode, Mode Control 1
//   bits 0-3  the 64 KB bank for loads and stores through the window; bit 1 is inverted as it
//             is stored, so the bank is the value XOR 02h
//   bits 4-7  other functions
// SR0Eh old mode, Mode Control 2: no bank
void decode() {
  const uint32_t bank = (video.cards.trident.new_mode_control_1 & 0x0Fu) ^ 0x02u;
  set_window_bases(bank * WINDOW_SIZE, bank * WINDOW_SIZE);
}

void power_on() { video.cards.trident = TridentRegisters{}; }

bool port_read(uint16_t port, uint8_t& value) {
  if (sequencer_register(port, HARDWARE_VERSION)) {
    video.cards.trident.new_mode = true;
    value = 0x33;  // TVGA 8900
    return true;
  }
  if (sequencer_register(port, MODE_CONTROL)) {
    value = video.cards.trident.new_mode ? video.cards.trident.new_mode_control_1 : video.cards.trident.old_mode_control_2;
    return true;
  }
  return false;
}

bool port_write(uint16_t port, uint8_t value) {
  if (sequencer_register(port, HARDWARE_VERSION)) {
    video.cards.trident.new_mode = false;
    return true;
  }
  if (!sequencer_register(port, MODE_CONTROL)) return false;
  if (video.cards.trident.new_mode) {
    video.cards.trident.new_mode_control_1 = value;
    bank_register_written();
    decode();
  } else {
    video.cards.trident.old_mode_control_2 = value;
  }
  return true;
}

// The BIOS leaves the new register set in force, at bank 0.
void bios_mode_set() {
  bios_in_indexed(SEQUENCER_INDEX, HARDWARE_VERSION);
  bios_out_indexed(SEQUENCER_INDEX, MODE_CONTROL, 0x02);
}

// One VBE window, A.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window != 0 || position > 0x0F) return false;
  bios_in_indexed(SEQUENCER_INDEX, HARDWARE_VERSION);
  const uint8_t now = bios_in_indexed(SEQUENCER_INDEX, MODE_CONTROL);
  bios_out_indexed(SEQUENCER_INDEX, MODE_CONTROL, static_cast<uint8_t>((now & 0xF0) | (position ^ 0x02)));
  return true;
}

uint32_t bios_window(uint8_t window) {
  if (window != 0) return 0;
  bios_in_indexed(SEQUENCER_INDEX, HARDWARE_VERSION);
  return (bios_in_indexed(SEQUENCER_INDEX, MODE_CONTROL) & 0x0Fu) ^ 0x02u;
}

}  // namespace

const Card trident_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_READ_WRITE, .window_b_attributes = 0, .granularity_kb = 64},
    .modes = {{0x5D, 640, 480}, {0x5E, 800, 600}, {0x62, 1024, 768}, {0, 0, 0}},
};

}  // namespace pc::dev
