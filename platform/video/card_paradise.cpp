// Western Digital Paradise (PVGA1A and its successors): the PR registers of the graphics
// controller, window offsets in 4 KB units, locked until PR5 opens them.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t PR0A = 0x09;
constexpr uint8_t PR0B = 0x0A;
constexpr uint8_t PR1 = 0x0B;
constexpr uint8_t PR4 = 0x0E;
constexpr uint8_t PR5 = 0x0F;
constexpr uint8_t UNLOCKED = 0x05;

// GR09h PR0A Address Offset A: bits 0-6, where the window begins, in 4 KB units (bit 7 unused)
// GR0Ah PR0B Address Offset B: bits 0-6, the same for A8000h-AFFFFh when PR1 bit 3 is set
// GR0Bh PR1 Memory Size: bit 3 enables PR0B (PR0A then serves A0000h-A7FFFh only)
// GR0Fh PR5 Lock: bits 0-2 = 101b unlock PR0 to PR4 (GR09h-GR0Eh); any other value locks them,
//       and writes to a locked register are ignored
bool unlocked() { return (video.gr[PR5] & 0x07) == UNLOCKED; }

void decode() {
  const uint32_t low = (video.gr[PR0A] & 0x7Fu) * 4096;
  if ((video.gr[PR1] & 0x08) != 0) {
    set_window_halves(low, (video.gr[PR0B] & 0x7Fu) * 4096);
  } else {
    set_window_bases(low, low);
  }
}

// After the power-on self-test the PR registers are locked.
void power_on() { video.gr[PR0A] = video.gr[PR0B] = video.gr[PR1] = video.gr[PR5] = 0; }

bool port_read(uint16_t, uint8_t&) { return false; }  // the registers read back as written

bool port_write(uint16_t port, uint8_t value) {
  if (port != GRAPHICS_DATA || video.gr_index < PR0A || video.gr_index > PR5) return false;
  if (video.gr_index <= PR4 && !unlocked()) return true;  // locked: the write is lost
  video.gr[video.gr_index] = value;
  if (video.gr_index == PR0A || video.gr_index == PR0B) bank_register_written();
  decode();
  return true;
}

// The BIOS opens the registers for its own writes and leaves the lock as it found it.
void with_registers_open(void (*writes)(uint32_t), uint32_t argument) {
  const uint8_t lock = bios_in_indexed(GRAPHICS_INDEX, PR5);
  bios_out_indexed(GRAPHICS_INDEX, PR5, UNLOCKED);
  writes(argument);
  bios_out_indexed(GRAPHICS_INDEX, PR5, lock);
}

void bios_mode_set() {
  with_registers_open(
      [](uint32_t) {
        bios_out_indexed(GRAPHICS_INDEX, PR1, static_cast<uint8_t>(bios_in_indexed(GRAPHICS_INDEX, PR1) & ~0x08));
        bios_out_indexed(GRAPHICS_INDEX, PR0B, 0x00);
        bios_out_indexed(GRAPHICS_INDEX, PR0A, 0x00);
      },
      0);
}

// One VBE window, A, in 4 KB granules.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window != 0 || position > 0x7F) return false;
  with_registers_open([](uint32_t p) { bios_out_indexed(GRAPHICS_INDEX, PR0A, static_cast<uint8_t>(p)); }, position);
  return true;
}

uint32_t bios_window(uint8_t window) { return window == 0 ? bios_in_indexed(GRAPHICS_INDEX, PR0A) & 0x7Fu : 0; }

}  // namespace

const Card paradise_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_READ_WRITE, .window_b_attributes = 0, .granularity_kb = 4},
    .modes = {{0x5F, 640, 480}, {0x5C, 800, 600}, {0x60, 1024, 768}, {0, 0, 0}},
};

}  // namespace pc::dev
