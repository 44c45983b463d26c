// The VGA's own ports: the DAC with its one auto-incrementing address register, input status
// register 1 with the vertical retrace bit, and the sequencer and graphics controller register
// files through which the cards' extension registers are reached. Every access is offered to the
// profile's card first (cards.h).
#include "platform/clock.h"
#include "platform/video/cards.h"

namespace pc {
namespace dev {
namespace {

uint8_t input_status() {
  const uint64_t into_frame = clock.now - clock.frame_start;
  uint8_t value = 0;
  if (into_frame < retrace_length()) value |= 0x08 | 0x01;  // vertical retrace, display disabled
  // Horizontal blanking, roughly every 32 microseconds.
  if ((clock.now / 4000) % 8 == 0) value |= 0x01;
  return value;
}

// The DAC has one address register for reading and writing. 3C7h (read mode) loads it, fetches
// that entry into the read latch and moves on to the next entry: after 30h is written to 3C7h,
// 3C8h reads 31h. Three reads of 3C9h give the latched entry's red, green and blue, and fetch the
// next one. 3C8h (write mode) loads it; three writes of 3C9h fill the write latch, which then
// goes to the entry at the address, and the address moves on.
void fetch_dac_entry() {
  for (int c = 0; c < 3; ++c) video.dac_read_latch[c] = video.dac[video.dac_address * 3u + c];
  ++video.dac_address;
}

}  // namespace

// The registers and their bits:
//   3C7h write: DAC read address (entry 0..255). Read: DAC state, bits 0-1 = 00b after a write
//     address was loaded (write mode), 11b after a read address (read mode); bits 2-7 0.
//   3C8h write: DAC write address. Read: the address register as it stands now.
//   3C9h: DAC data, three accesses an entry (red, green, blue), bits 0-5 the intensity 0..63;
//     bits 6-7 are ignored on writes and read as 0.
//   3DAh (colour) / 3BAh (mono) read: input status register 1. Bit 0 display disabled (in a
//     horizontal or vertical blanking interval), bit 3 vertical retrace; the other bits read 0.
//     The vertical retrace lasts the first 0.5 ms of each frame.
//   3C4h / 3C5h: sequencer index (0..255 kept whole) and data of the register it selects.
//   3CEh / 3CFh: graphics controller index and data, likewise. A word output to 3C4h or 3CEh
//     writes the index from its low byte and the data from its high byte.
// The cards' extension registers behind these indexes are the cards' own (card_*.cpp).
bool video_port_read(uint16_t port, uint8_t& value) {
  if (card().port_read(port, value)) return true;
  switch (port) {
    case 0x3C7:
      value = video.dac_state;
      return true;
    case 0x3C8:
      value = video.dac_address;
      return true;
    case 0x3C9:
      value = video.dac_read_latch[video.dac_step];
      if (++video.dac_step == 3) {
        video.dac_step = 0;
        fetch_dac_entry();
      }
      return true;
    case 0x3DA:
    case 0x3BA:
      value = input_status();
      return true;
    case SEQUENCER_INDEX:
      value = video.seq_index;
      return true;
    case SEQUENCER_DATA:
      value = video.seq[video.seq_index];
      return true;
    case GRAPHICS_INDEX:
      value = video.gr_index;
      return true;
    case GRAPHICS_DATA:
      value = video.gr[video.gr_index];
      return true;
    default:
      return false;
  }
}

bool video_port_write(uint16_t port, uint8_t value) {
  if (card().port_write(port, value)) return true;
  switch (port) {
    case 0x3C7:
      video.dac_address = value;
      video.dac_step = 0;
      video.dac_state = 3;
      fetch_dac_entry();
      return true;
    case 0x3C8:
      video.dac_address = value;
      video.dac_step = 0;
      video.dac_state = 0;
      return true;
    case 0x3C9:
      video.dac_write_latch[video.dac_step] = value & 0x3F;
      if (++video.dac_step == 3) {
        video.dac_step = 0;
        for (int c = 0; c < 3; ++c) video.dac[video.dac_address * 3u + c] = video.dac_write_latch[c];
        ++video.dac_address;
      }
      return true;
    case SEQUENCER_INDEX:
      video.seq_index = value;
      return true;
    case SEQUENCER_DATA:
      video.seq[video.seq_index] = value;
      return true;
    case GRAPHICS_INDEX:
      video.gr_index = value;
      return true;
    case GRAPHICS_DATA:
      video.gr[video.gr_index] = value;
      return true;
    default:
      return false;
  }
}

}  // namespace dev
}  // namespace pc
