// The DAC colour table and the vertical retrace, through the VGA's own ports.
#include "display/palette.h"

#include "platform/pc.h"

namespace {
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr uint8_t VERTICAL_RETRACE = 0x08;

bool in_vertical_retrace() { return (pc::inportb(INPUT_STATUS_1) & VERTICAL_RETRACE) != 0; }
}  // namespace

// The read index is set afresh for every entry.
void read_palette(Palette& palette) {
  for (uint32_t i = 0; i < 256; ++i) {
    pc::outportb(DAC_READ_INDEX, static_cast<uint8_t>(i));
    palette.bytes[3 * i] = pc::inportb(DAC_DATA);
    palette.bytes[3 * i + 1] = pc::inportb(DAC_DATA);
    palette.bytes[3 * i + 2] = pc::inportb(DAC_DATA);
  }
}

// Returns at the start of the next vertical retrace: a retrace already in progress is first
// waited out. Each pass gives up the time slice, so the wait never spins the host.
void wait_vertical_retrace() {
  while (in_vertical_retrace()) pc::idle();
  while (!in_vertical_retrace()) pc::idle();
}

// Waits for the retrace, then writes the whole table in one burst from entry 0, relying on the
// DAC's own advance from entry to entry, so the change lands while the monitor draws nothing.
void write_palette(const Palette& palette) {
  wait_vertical_retrace();
  pc::outportb(DAC_WRITE_INDEX, 0);
  for (uint8_t byte : palette.bytes) pc::outportb(DAC_DATA, byte);
}
