// The VGA's own ports: the DAC with its auto-incrementing read and write indexes, input status
// register 1 with the vertical retrace bit, and the sequencer and graphics controller index
// registers through which the chipsets' bank registers are reached.
#include "platform/devices.h"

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

}  // namespace

bool adapter_port_read(uint16_t port, uint8_t& value);
bool adapter_port_write(uint16_t port, uint8_t value);

bool video_port_read(uint16_t port, uint8_t& value) {
  switch (port) {
    case 0x3C7:
      value = video.dac_state;
      return true;
    case 0x3C8:
      value = video.dac_write_index;
      return true;
    case 0x3C9:
      value = video.dac[video.dac_read_index * 3u + video.dac_read_step];
      if (++video.dac_read_step == 3) {
        video.dac_read_step = 0;
        ++video.dac_read_index;
      }
      return true;
    case 0x3DA:
    case 0x3BA:
      value = input_status();
      return true;
    case 0x3C4:
      value = video.seq_index;
      return true;
    case 0x3CE:
      value = video.gr_index;
      return true;
    default:
      return adapter_port_read(port, value);
  }
}

bool video_port_write(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C7:
      video.dac_read_index = value;
      video.dac_read_step = 0;
      video.dac_state = 3;
      return true;
    case 0x3C8:
      video.dac_write_index = value;
      video.dac_write_step = 0;
      video.dac_state = 0;
      return true;
    case 0x3C9:
      video.dac[video.dac_write_index * 3u + video.dac_write_step] = value & 0x3F;
      if (++video.dac_write_step == 3) {
        video.dac_write_step = 0;
        ++video.dac_write_index;
      }
      return true;
    case 0x3C4:
      video.seq_index = value;
      return true;
    case 0x3CE:
      video.gr_index = value;
      return true;
    default:
      return adapter_port_write(port, value);
  }
}

}  // namespace dev
}  // namespace pc
