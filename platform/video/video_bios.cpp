// The video BIOS: its ROM image, INT 10h mode setting and cursor; the VESA BIOS Extensions are in
// vbe_bios.cpp. A mode set programs the card through its own registers (cards.h).
#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/owner.h"
#include "platform/video/cards.h"

namespace pc {
namespace dev {
namespace {

// The first 16 colours of the text modes and the rest of the BIOS's default 256-colour table.
void load_default_dac(bool text) {
  static constexpr uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 256; ++i) {
    uint8_t r, g, b;
    if (i < 16) {
      r = ega[i][0], g = ega[i][1], b = ega[i][2];
    } else if (i < 32 && !text) {
      r = g = b = static_cast<uint8_t>((i - 16) * 4 + 3);  // a grey ramp
    } else {
      // A repeating hue wheel stands for the rest of the default table.
      const int h = (i - 32) % 24, level = 63 - ((i - 32) / 24) * 7;
      const int up = h % 8 * level / 8, down = level - up;
      const int seg = h / 8;
      r = static_cast<uint8_t>(seg == 0 ? level : seg == 1 ? down : up);
      g = static_cast<uint8_t>(seg == 0 ? up : seg == 1 ? level : down);
      b = static_cast<uint8_t>(seg == 0 ? down : seg == 1 ? up : level);
      if (text) r = g = b = 0;
    }
    video.dac[i * 3u] = r & 0x3F;
    video.dac[i * 3u + 1] = g & 0x3F;
    video.dac[i * 3u + 2] = b & 0x3F;
  }
}

}  // namespace

void enter_mode(uint16_t number, bool graphics, uint16_t width, uint16_t height, bool clear) {
  video.mode.graphics = graphics;
  video.mode.width = width;
  video.mode.height = height;
  video.mode.bios_mode = number;
  video.mode.refresh_millihertz = graphics ? 60000 : 70000;
  // The BIOS programs the card's extension registers for the mode: window at bank 0.
  card().bios_mode_set();
  if (clear) {
    std::fill(video.vram.begin(), video.vram.end(), uint8_t{0});
    if (!graphics) {
      uint8_t* text = linear(TEXT_SCREEN);
      for (int i = 0; i < 2000; ++i) {
        text[2 * i] = 0x20;
        text[2 * i + 1] = 0x07;
      }
    }
  }
  load_default_dac(!graphics);
  video.cursor_row = video.cursor_col = 0;
  place_window();
  on_refresh_change();
}

bool set_bios_mode(uint8_t number, bool clear) {
  if (number == 0x03 || number == 0x02) {
    enter_mode(number, false, 80, 25, clear);
    return true;
  }
  if (number == 0x13) {
    enter_mode(number, true, 320, 200, clear);
    return true;
  }
  for (const BiosMode& m : card().modes) {
    if (m.number != 0 && m.number == number && static_cast<uint32_t>(m.width) * m.height <= video.vram_size) {
      enter_mode(number, true, m.width, m.height, clear);
      return true;
    }
  }
  return false;  // a mode this BIOS does not know: nothing changes
}

uint32_t video_rom_address() {
  const uint32_t at = owner.profile.rom_address;
  return at == 0xC0000 || at == 0xD0000 || at == 0xE0000 ? at : 0;
}

void video_bios(Registers& regs, uint16_t& es) {
  video.bios_calls.push_back(regs.ax());
  charge(20'000);
  switch (regs.ah()) {
    case 0x00:
      set_bios_mode(regs.al() & 0x7F, (regs.al() & 0x80) == 0);
      return;
    case 0x02:
      video.cursor_row = std::min<uint8_t>(regs.dh(), 24);
      video.cursor_col = std::min<uint8_t>(regs.dl(), 79);
      return;
    case 0x03:
      regs.set_dx(static_cast<uint16_t>(video.cursor_row << 8 | video.cursor_col));
      regs.set_cx(0x0607);
      return;
    case 0x0F:
      regs.set_ax(static_cast<uint16_t>((video.mode.graphics ? video.mode.width / 8 : 80) << 8 | (video.mode.bios_mode & 0x7F)));
      regs.set_bx(0);
      return;
    case 0x4F:
      vbe_bios(regs, es);
      return;
    default:
      return;
  }
}

void build_video_rom() {
  const uint32_t at = video_rom_address();
  if (at == 0) return;
  uint8_t* rom = linear(at);
  rom[0] = 0x55;
  rom[1] = 0xAA;
  rom[2] = 64;     // 32 KB
  rom[3] = 0xEB;   // jmp short over the header
  rom[4] = 0x4B;
  // Filler that spells nothing: alternating code-like bytes outside the letter range.
  for (uint32_t i = 5; i < 0x8000; ++i) rom[i] = static_cast<uint8_t>((i * 7) % 64 + 0x80);
  std::string text = "IBM compatible VGA BIOS ";
  const std::string signature = owner.profile.custom_rom_signature
                                    ? owner.profile.rom_signature
                                    : std::string(chipset_rom_signature(owner.profile.chipset));
  if (owner.profile.chipset == Chipset::ati && !owner.profile.custom_rom_signature) {
    // This family's ROM carries its number at offset 31h.
    std::memcpy(rom + 0x31, signature.data(), signature.size());
  } else {
    text += signature;
  }
  text += " (c) Loupe emulated hardware";
  std::memcpy(rom + 0x60, text.data(), std::min<std::size_t>(text.size(), 0x180));
  write_vbe_rom_data(rom);
}

void start_in_text_mode() {
  build_video_rom();
  enter_mode(3, false, 80, 25, true);
}

}  // namespace dev
}  // namespace pc
