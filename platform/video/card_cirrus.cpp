// Cirrus Logic CL-GD542x: the window's offset registers in the graphics controller, in granules
// of 4 KB (or 16 KB), one window or two halves.
#include "platform/video/cards.h"

namespace pc::dev {
namespace {

constexpr uint8_t OFFSET_0 = 0x09;
constexpr uint8_t OFFSET_1 = 0x0A;
constexpr uint8_t MODE_EXTENSIONS = 0x0B;
constexpr uint8_t UNLOCK = 0x06;
constexpr uint8_t UNLOCKED = 0x12;

// SR06h Unlock All Extensions: 12h opens the extension registers, any other value closes them
//       (writes to them are then ignored); it reads 12h while they are open, 0Fh while closed
bool unlocked() { return video.seq[UNLOCK] == UNLOCKED; }

// GR09h Offset Register 0: bits 0-7, where the window begins, in granules; loads and stores alike
// GR0Ah Offset Register 1: the same for A8000h-AFFFFh when dual paging is on
// GR0Bh Graphics Controller Mode Extensions
//   bit 0  dual paging: Offset Register 0 serves A0000h-A7FFFh, Offset Register 1 A8000h-AFFFFh
//   bit 5  granules of 16 KB (clear: 4 KB)
void decode() {
  const uint8_t extensions = video.gr[MODE_EXTENSIONS];
  const uint32_t granule = (extensions & 0x20) != 0 ? 16384 : 4096;
  const uint32_t low = video.gr[OFFSET_0] * granule;
  if ((extensions & 0x01) != 0) {
    set_window_halves(low, video.gr[OFFSET_1] * granule);
  } else {
    set_window_bases(low, low);
  }
}

void power_on() {
  video.gr[OFFSET_0] = video.gr[OFFSET_1] = video.gr[MODE_EXTENSIONS] = 0;
  video.seq[UNLOCK] = 0;
}

// The offset registers read back as written.
bool port_read(uint16_t port, uint8_t& value) {
  if (!sequencer_register(port, UNLOCK)) return false;
  value = unlocked() ? UNLOCKED : 0x0F;
  return true;
}

bool port_write(uint16_t port, uint8_t value) {
  if (sequencer_register(port, UNLOCK)) {
    video.seq[UNLOCK] = value;
    return true;
  }
  if (!graphics_register(port, OFFSET_0) && !graphics_register(port, OFFSET_1) &&
      !graphics_register(port, MODE_EXTENSIONS))
    return false;
  if (!unlocked()) return true;  // closed: the write is lost
  video.gr[video.gr_index] = value;
  if (video.gr_index != MODE_EXTENSIONS) bank_register_written();
  decode();
  return true;
}

// The BIOS opens the extensions for its extended modes and leaves them open.
void bios_mode_set() {
  bios_out_indexed(SEQUENCER_INDEX, UNLOCK, UNLOCKED);
  bios_out_indexed(GRAPHICS_INDEX, MODE_EXTENSIONS, 0x00);
  bios_out_indexed(GRAPHICS_INDEX, OFFSET_1, 0x00);
  bios_out_indexed(GRAPHICS_INDEX, OFFSET_0, 0x00);
}

// One VBE window, A, in 4 KB granules.
bool bios_set_window(uint8_t window, uint32_t position) {
  if (window != 0 || position > 0xFF) return false;
  bios_out_indexed(SEQUENCER_INDEX, UNLOCK, UNLOCKED);
  bios_out_indexed(GRAPHICS_INDEX, OFFSET_0, static_cast<uint8_t>(position));
  return true;
}

uint32_t bios_window(uint8_t window) { return window == 0 ? bios_in_indexed(GRAPHICS_INDEX, OFFSET_0) : 0; }

}  // namespace

const Card cirrus_card{
    .power_on = power_on,
    .port_read = port_read,
    .port_write = port_write,
    .bios_mode_set = bios_mode_set,
    .bios_set_window = bios_set_window,
    .bios_window = bios_window,
    .vbe = {.window_a_attributes = VBE_WINDOW_READ_WRITE, .window_b_attributes = 0, .granularity_kb = 4},
    .modes = {{0x5F, 640, 480}, {0x5C, 800, 600}, {0x60, 1024, 768}, {0x6D, 1280, 1024}},
};

}  // namespace pc::dev
