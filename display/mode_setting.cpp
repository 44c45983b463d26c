// Mode setting: the system's mode numbers, translated per adapter for the SVGA modes, through the
// video BIOS or the VESA BIOS Extensions.
#include "display/adapter.h"

#include <iterator>

#include "display/screen.h"
#include "platform/pc.h"

// BIOS (below 256) or VBE (256 and above) mode numbers of modes 48 to 51, per adapter family;
// 0 where the family has no such mode.
const uint16_t svga_mode_table[] = {
    0x2E,  0x30,  0x38,  0,      // ADAPTER_ET4000
    0x2E,  0x30,  0,     0,      // ADAPTER_ET3000
    0x5F,  0x5C,  0x60,  0x6D,   // ADAPTER_CIRRUS
    0x5F,  0x5C,  0x60,  0,      // ADAPTER_PARADISE
    0x61,  0x62,  0x63,  0,      // ADAPTER_AHEAD
    0x5D,  0x5E,  0x62,  0,      // ADAPTER_TRIDENT
    0x2E,  0x30,  0x38,  0,      // ADAPTER_GENOA
    0x5D,  0x5E,  0,     0,      // ADAPTER_POACH
    0x62,  0x63,  0,     0,      // ADAPTER_ATI
    0x101, 0x103, 0x105, 0x107,  // ADAPTER_VESA
};
static_assert(std::size(svga_mode_table) == SVGA_MODE_TABLE_ENTRIES, "four modes for each adapter family");

namespace {
constexpr uint16_t FIRST_SVGA_MODE = MODE_640X480;
constexpr uint16_t LAST_SVGA_MODE = MODE_1280X1024;
}  // namespace

// Switches the display to the mode. mode, the bank routine and the geometry follow the request
// even when the adapter cannot serve it. Fails when no adapter is known, when the adapter has no
// such SVGA mode (numbers above 51 included) or when VBE refuses it; a BIOS mode set is never
// reported as failed, since the BIOS reports nothing.
bool set_mode(uint16_t mode) {
  if (graphics_state.adapter == ADAPTER_NONE) return false;
  graphics_state.mode = mode;
  install_bank_routine();
  apply_mode_geometry(mode);
  uint16_t number = mode;
  if (mode >= FIRST_SVGA_MODE) {
    if (mode > LAST_SVGA_MODE || graphics_state.adapter > ADAPTER_VESA) return false;
    number = svga_mode_table[graphics_state.adapter * 4u + (mode - FIRST_SVGA_MODE)];
    if (number == 0) return false;
  }
  bool switched = true;
  if (number < 256) {
    pc::Registers regs;
    regs.set_ax(number);  // AH 00h: set mode, AL the mode number
    pc::int86(0x10, regs);
  } else {
    switched = vesa_set_mode(number);
  }
  // A mode set puts the adapter back to bank 0; record that, so that the adapter's bank and
  // current_bank agree again before anything draws.
  if (switched && mode != MODE_TEXT) select_bank(0);
  return switched;
}
