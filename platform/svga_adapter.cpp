// The SVGA chipset: its video memory, the bank registers it decodes, and where the 64 KB video
// window points. Each family decodes only its own bank register; a bank routine written for
// another family leaves the window where it was (or puts it somewhere else), as on real cards.
#include <algorithm>
#include <cstring>

#include "platform/devices.h"

namespace pc {
namespace dev {

Video video;

namespace {

Chipset chipset() { return host.profile.chipset; }

void bank_register_written() { ++host.counters.bank_register_writes; }

// The chipset's decoding of its registers into read and write banks (64 KB units, or a 4 KB
// granular offset for the Cirrus and Paradise window registers).
void decode_banks() {
  switch (chipset()) {
    case Chipset::et4000:
      set_banks(video.reg_3cd >> 4, video.reg_3cd & 0x0F);
      break;
    case Chipset::et3000:
      set_banks((video.reg_3cd >> 3) & 0x07, video.reg_3cd & 0x07);
      break;
    case Chipset::cirrus:
    case Chipset::paradise: {
      // The offset register counts 4 KB granules; the window begins at that granule.
      const uint32_t start = video.gr[0x09] * 4096u;
      set_window_bases(start, start);
      break;
    }
    case Chipset::ahead:
      set_banks(video.gr[0x0D] >> 4, video.gr[0x0D] & 0x0F);
      break;
    case Chipset::trident: {
      const uint32_t bank = (video.seq[0x0E] & 0x0F) ^ 0x02;  // bit 1 reads inverted
      set_banks(bank, bank);
      break;
    }
    case Chipset::genoa:
      set_banks((video.seq[0x06] >> 3) & 0x07, video.seq[0x06] & 0x07);
      break;
    case Chipset::poach: {
      const uint32_t bank = (video.seq[0x0E] & 0x07) ^ 0x02;
      set_banks(bank, bank);
      break;
    }
    case Chipset::ati: {
      const uint32_t bank = (video.ati[0xB2] >> 1) & 0x0F;
      set_banks(bank, bank);
      break;
    }
    case Chipset::vga:
      break;
  }
}

}  // namespace

void set_banks(uint32_t read, uint32_t write) {
  set_window_bases(read * WINDOW_SIZE, write * WINDOW_SIZE);
}

void set_window_bases(uint32_t read, uint32_t write) {
  video.read_base = read % video.vram_size;
  video.write_base = write % video.vram_size;
  place_window();
}

// Where the window reaches past the end of video memory, the addresses wrap to its start, as the
// card's address counter does. The bytes past the end are a mirror of the start, kept in step
// whenever the window moves (and whenever the host looks at video memory).
void fold_mirror() {
  if (video.mirrored == 0) return;
  std::memcpy(video.vram.data(), video.vram.data() + video.vram_size, video.mirrored);
  video.mirrored = 0;
}

void place_window() {
  fold_mirror();
  if (video.mode.graphics) {
    const uint32_t end = std::max(video.read_base, video.write_base) + WINDOW_SIZE;
    if (end > video.vram_size) {
      video.mirrored = end - video.vram_size;
      std::memcpy(video.vram.data() + video.vram_size, video.vram.data(), video.mirrored);
    }
    detail::window_loads = video.vram.data() + video.read_base;
    detail::window_stores = video.vram.data() + video.write_base;
  } else {
    // Nothing decodes the window: stores land where nothing ever loads them from, and loads come
    // from a page that reads 0xFF.
    detail::window_loads = video.blank_window.data();
    detail::window_stores = video.lost_stores.data();
  }
}

void reset_video() {
  const uint32_t kb = std::clamp<uint32_t>(host.profile.vram_kb, 256, 8192);
  video = Video{};
  video.vram_size = kb * 1024;
  video.vram.assign(video.vram_size + WINDOW_SIZE, 0);  // a guard bank past the end
  video.blank_window.assign(WINDOW_SIZE, 0xFF);
  video.lost_stores.assign(WINDOW_SIZE, 0);
  video.mode = DisplayMode{};
  video.reg_3cd = chipset() == Chipset::et3000 ? 0x40 : 0x00;
  start_in_text_mode();
  video.power_on_dac = video.dac;
}

bool adapter_port_read(uint16_t port, uint8_t& value) {
  switch (port) {
    case 0x3CD:
      if (chipset() != Chipset::et4000 && chipset() != Chipset::et3000) return false;
      value = video.reg_3cd;
      return true;
    case 0x3C5:
      value = video.seq[video.seq_index];
      return true;
    case 0x3CF:
      value = video.gr[video.gr_index];
      return true;
    case 0x1CE:
      if (chipset() != Chipset::ati) return false;
      value = video.ati_index;
      return true;
    case 0x1CF:
      if (chipset() != Chipset::ati) return false;
      value = video.ati[video.ati_index];
      return true;
    default:
      return false;
  }
}

bool adapter_port_write(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3CD:
      if (chipset() != Chipset::et4000 && chipset() != Chipset::et3000) return false;
      video.reg_3cd = value;
      bank_register_written();
      decode_banks();
      return true;
    case 0x3C5: {
      video.seq[video.seq_index] = value;
      const bool bank = (chipset() == Chipset::trident && video.seq_index == 0x0E) ||
                        (chipset() == Chipset::poach && video.seq_index == 0x0E) ||
                        (chipset() == Chipset::genoa && video.seq_index == 0x06);
      if (bank) {
        bank_register_written();
        decode_banks();
      }
      return true;
    }
    case 0x3CF: {
      video.gr[video.gr_index] = value;
      const bool bank = ((chipset() == Chipset::cirrus || chipset() == Chipset::paradise) && video.gr_index == 0x09) ||
                        (chipset() == Chipset::ahead && video.gr_index == 0x0D);
      if (bank) {
        bank_register_written();
        decode_banks();
      }
      return true;
    }
    case 0x1CE:
      if (chipset() != Chipset::ati) return false;
      video.ati_index = value;
      return true;
    case 0x1CF:
      if (chipset() != Chipset::ati) return false;
      video.ati[video.ati_index] = value;
      if (video.ati_index == 0xB2) {
        bank_register_written();
        decode_banks();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace dev

DisplayMode display_mode() { return dev::video.mode; }
const uint8_t* video_memory() {
  dev::place_window();  // brings the mirror of the start back first
  return dev::video.vram.data();
}
uint32_t video_memory_size() { return dev::video.vram_size; }
const uint8_t* dac() { return dev::video.dac.data(); }
const uint8_t* power_on_dac() { return dev::video.power_on_dac.data(); }
uint8_t cursor_row() { return dev::video.cursor_row; }
uint8_t cursor_column() { return dev::video.cursor_col; }
uint32_t read_bank() { return dev::video.read_base / dev::WINDOW_SIZE; }
uint32_t write_bank() { return dev::video.write_base / dev::WINDOW_SIZE; }
const std::vector<uint16_t>& video_bios_calls() { return dev::video.bios_calls; }

}  // namespace pc
