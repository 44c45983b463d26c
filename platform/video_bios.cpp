// The video BIOS: its ROM image, INT 10h mode setting and cursor, and the VESA BIOS Extensions.
#include <algorithm>
#include <cstring>

#include "platform/devices.h"

namespace pc {
namespace dev {
namespace {

// Answers INT 10h calls from register values and keeps the video state behind them. video_bios
// dispatches on AH, and on AL for the VESA group; both mode-setting paths check the number first
// and then go through enter_mode, which rewrites the shared state: mode, banks, palette, cursor
// and, on request, memory. start_in_text_mode builds the ROM image before it enters mode 3. The
// controller information block hands out pointers into that image, so the offsets used in both
// places must agree.
struct ModeInfo {
  uint16_t number;
  uint16_t width, height;
};

// The 256-colour modes each chipset's BIOS knows.
struct ChipsetModes {
  Chipset chipset;
  ModeInfo modes[4];
};
// Unused slots have number 0, which set_bios_mode skips, so a request for mode 0 cannot match the
// padding and enter a 0 by 0 mode.
constexpr ChipsetModes chipset_modes[] = {
    {Chipset::et4000, {{0x2E, 640, 480}, {0x30, 800, 600}, {0x38, 1024, 768}, {0, 0, 0}}},
    {Chipset::et3000, {{0x2E, 640, 480}, {0x30, 800, 600}, {0, 0, 0}, {0, 0, 0}}},
    {Chipset::cirrus, {{0x5F, 640, 480}, {0x5C, 800, 600}, {0x60, 1024, 768}, {0x6D, 1280, 1024}}},
    {Chipset::paradise, {{0x5F, 640, 480}, {0x5C, 800, 600}, {0x60, 1024, 768}, {0, 0, 0}}},
    {Chipset::ahead, {{0x61, 640, 480}, {0x62, 800, 600}, {0x63, 1024, 768}, {0, 0, 0}}},
    {Chipset::trident, {{0x5D, 640, 480}, {0x5E, 800, 600}, {0x62, 1024, 768}, {0, 0, 0}}},
    {Chipset::genoa, {{0x2E, 640, 480}, {0x30, 800, 600}, {0x38, 1024, 768}, {0, 0, 0}}},
    {Chipset::poach, {{0x5D, 640, 480}, {0x5E, 800, 600}, {0, 0, 0}, {0, 0, 0}}},
    {Chipset::ati, {{0x62, 640, 480}, {0x63, 800, 600}, {0, 0, 0}, {0, 0, 0}}},
    {Chipset::vga, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
};

// A mode added here must also go into the list build_video_rom writes, because the information
// block sends callers there for the numbers.
constexpr ModeInfo vbe_modes[] = {
    {0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024}};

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
      // Within each third of the wheel one channel stays at level while one rises and another
      // falls. Entry 36 has h = 4 and level 63, so up = 31, down = 32 and the colour is (63, 31,
      // 32). Each turn of 24 entries is 7 darker, reaching level 0 at entry 248.
      const int up = h % 8 * level / 8, down = level - up;
      const int seg = h / 8;
      r = static_cast<uint8_t>(seg == 0 ? level : seg == 1 ? down : up);
      g = static_cast<uint8_t>(seg == 0 ? up : seg == 1 ? level : down);
      b = static_cast<uint8_t>(seg == 0 ? down : seg == 1 ? up : level);
      // In text mode entries 16 to 31 come through this branch too, with a negative h; blacking
      // out the result here makes those values harmless.
      if (text) r = g = b = 0;
    }
    video.dac[i * 3u] = r & 0x3F;
    video.dac[i * 3u + 1] = g & 0x3F;
    video.dac[i * 3u + 2] = b & 0x3F;
  }
}

// Checks nothing itself: callers pass a size already known to fit video memory. With clear false
// the old memory contents stay, but palette, cursor and banks are still reset.
void enter_mode(uint16_t number, bool graphics, uint16_t width, uint16_t height, bool clear) {
  video.mode.graphics = graphics;
  video.mode.width = width;
  video.mode.height = height;
  video.mode.bios_mode = number;
  video.mode.refresh_millihertz = graphics ? 60000 : 70000;
  // A mode set puts the chipset's bank registers back to bank 0.
  video.reg_3cd = host.profile.chipset == Chipset::et3000 ? 0x40 : 0x00;
  video.gr[0x09] = video.gr[0x0D] = 0;
  video.seq[0x06] = 0;
  video.seq[0x0E] = host.profile.chipset == Chipset::trident || host.profile.chipset == Chipset::poach ? 0x02 : 0;
  video.ati[0xB2] = 0;
  // The bases and window positions return to 0 along with the registers above, so the separate
  // records of the bank agree.
  video.read_base = video.write_base = 0;
  video.vbe_window_a = video.vbe_window_b = 0;
  if (clear) {
    std::fill(video.vram.begin(), video.vram.end(), uint8_t{0});
    if (!graphics) {
      uint8_t* text = linear(0xB8000);
      // 80 x 25 = 2000 cells, each a character byte and an attribute byte: a space in light grey
      // on black.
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

// Takes the number without its no-clear bit. Text modes and 13h work on every chipset; other
// numbers must be in the row of the profile's chipset and fit its memory at one byte a pixel. With
// 512 KB, 800 x 600 needs 480,000 bytes and passes, while 1024 x 768 needs 786,432 and is refused.
bool set_bios_mode(uint8_t number, bool clear) {
  if (number == 0x03 || number == 0x02) {
    enter_mode(number, false, 80, 25, clear);
    return true;
  }
  if (number == 0x13) {
    enter_mode(number, true, 320, 200, clear);
    return true;
  }
  for (const auto& entry : chipset_modes) {
    if (entry.chipset != host.profile.chipset) continue;
    for (const auto& m : entry.modes) {
      if (m.number != 0 && m.number == number &&
          static_cast<uint32_t>(m.width) * m.height <= video.vram_size) {
        enter_mode(number, true, m.width, m.height, clear);
        return true;
      }
    }
  }
  return false;  // a mode this BIOS does not know: nothing changes
}

// The profile's refusals come before the table, so a listed mode can still be turned down. info is
// written only when the result is true.
bool vbe_mode_allowed(uint16_t number, ModeInfo& info) {
  const auto& refused = host.profile.vbe_refused_modes;
  if (std::find(refused.begin(), refused.end(), number) != refused.end()) return false;
  for (const auto& m : vbe_modes) {
    if (m.number == number && static_cast<uint32_t>(m.width) * m.height <= video.vram_size) {
      info = m;
      return true;
    }
  }
  return false;
}

// Function 4F00h: the controller information block at ES:DI.
void vbe_controller_info(Registers& regs, uint16_t es) {
  uint8_t* info = linear(static_cast<uint32_t>(es) * 16 + static_cast<uint16_t>(regs.edi));
  std::memset(info, 0, 256);
  std::memcpy(info, "VESA", 4);
  info[4] = 0x02;  // version 1.2
  info[5] = 0x01;
  // OEM string and the mode list live in the ROM.
  const uint32_t rom = host.profile.rom_address ? host.profile.rom_address : 0xC0000;
  const uint16_t rom_segment = static_cast<uint16_t>(rom >> 4);
  // A far pointer, low byte first: offset 0180h, then the segment. For a ROM at C0000h this is
  // C000:0180, where build_video_rom puts its VESA string.
  info[6] = 0x80, info[7] = 0x01, info[8] = static_cast<uint8_t>(rom_segment), info[9] = static_cast<uint8_t>(rom_segment >> 8);
  // The mode list pointer, to offset 01C0h of the same segment.
  info[14] = 0xC0, info[15] = 0x01, info[16] = static_cast<uint8_t>(rom_segment), info[17] = static_cast<uint8_t>(rom_segment >> 8);
  // Memory size in 64 KB units: 1 MB gives 16.
  info[18] = static_cast<uint8_t>(video.vram_size / 65536);
  regs.set_ax(0x004F);
}

}  // namespace

void vbe_window_control(Registers& regs) {
  const uint8_t window = regs.bl();
  if (regs.bh() == 0x01) {  // get the window position
    regs.set_dx(static_cast<uint16_t>(window == 0 ? video.vbe_window_a : video.vbe_window_b));
    regs.set_ax(0x004F);
    return;
  }
  if (window > 1 || regs.bh() != 0) {
    regs.set_ax(0x014F);
    return;
  }
  // Counts accepted position changes only; queries and refused calls have returned by now.
  ++host.counters.bank_register_writes;
  // Window A is the read/write window at A000h; window B is accepted and not decoded.
  if (window == 0) {
    video.vbe_window_a = regs.dx();
    set_banks(video.vbe_window_a, video.vbe_window_a);
  } else {
    video.vbe_window_b = regs.dx();
  }
  regs.set_ax(0x004F);
}

void video_bios(Registers& regs, uint16_t& es) {
  video.bios_calls.push_back(regs.ax());
  charge(20'000);
  switch (regs.ah()) {
    case 0x00:
      // Bit 7 of AL asks to keep video memory: AL = 93h sets mode 13h without clearing. The result
      // is dropped, so an unknown mode leaves AX as it was.
      set_bios_mode(regs.al() & 0x7F, (regs.al() & 0x80) == 0);
      return;
    case 0x02:
      // Row and column are held to the 80 x 25 text screen, whatever mode is set.
      video.cursor_row = std::min<uint8_t>(regs.dh(), 24);
      video.cursor_col = std::min<uint8_t>(regs.dl(), 79);
      return;
    case 0x03:
      regs.set_dx(static_cast<uint16_t>(video.cursor_row << 8 | video.cursor_col));
      regs.set_cx(0x0607);
      return;
    case 0x0F:
      // AH gets the columns, counting 8 pixels to a character in graphics modes: mode 13h gives
      // 320 / 8 = 40, so AX = 2813h.
      regs.set_ax(static_cast<uint16_t>((video.mode.graphics ? video.mode.width / 8 : 80) << 8 | (video.mode.bios_mode & 0x7F)));
      regs.set_bx(0);
      return;
    case 0x4F:
      break;
    default:
      return;
  }
  if (!host.profile.vbe) return;  // no VBE: AX comes back as it went in
  switch (regs.al()) {
    case 0x00:
      vbe_controller_info(regs, es);
      return;
    case 0x02: {
      ModeInfo info{};
      // The high bits of BX are flags, not part of the number: 8101h means mode 101h with memory
      // kept.
      const uint16_t number = regs.bx() & 0x01FF;
      // Bit 14 asks for a linear frame buffer, which is refused; the current mode then stays as it
      // is.
      if ((regs.bx() & 0x4000) != 0 || !vbe_mode_allowed(number, info)) {
        regs.set_ax(0x014F);
        return;
      }
      enter_mode(number, true, info.width, info.height, (regs.bx() & 0x8000) == 0);
      regs.set_ax(0x004F);
      return;
    }
    case 0x03:
      // Also reports modes set through function 00h, such as 3.
      regs.set_bx(video.mode.bios_mode);
      regs.set_ax(0x004F);
      return;
    case 0x05:
      vbe_window_control(regs);
      return;
    default:
      regs.set_ax(0x014F);
      return;
  }
}

void build_video_rom() {
  const uint32_t at = host.profile.rom_address;
  // With any other address, 0 included, no image is written.
  if (at != 0xC0000 && at != 0xD0000 && at != 0xE0000) return;
  uint8_t* rom = linear(at);
  rom[0] = 0x55;
  rom[1] = 0xAA;
  rom[2] = 64;     // 32 KB
  rom[3] = 0xEB;   // jmp short over the header
  // The jump counts from offset 5, so it lands at 5 + 4Bh = 50h, past the number at 31h.
  rom[4] = 0x4B;
  // Filler that spells nothing: alternating code-like bytes outside the letter range.
  for (uint32_t i = 5; i < 0x8000; ++i) rom[i] = static_cast<uint8_t>((i * 7) % 64 + 0x80);
  std::string text = "IBM compatible VGA BIOS ";
  const std::string signature = host.profile.custom_rom_signature
                                    ? host.profile.rom_signature
                                    : std::string(chipset_rom_signature(host.profile.chipset));
  if (host.profile.chipset == Chipset::ati && !host.profile.custom_rom_signature) {
    // This family's ROM carries its number at offset 31h.
    std::memcpy(rom + 0x31, signature.data(), signature.size());
  } else {
    text += signature;
  }
  text += " (c) Loupe emulated hardware";
  // The text may reach offset 1DFh, so the VESA string and the mode list must be written after it
  // to stay intact.
  std::memcpy(rom + 0x60, text.data(), std::min<std::size_t>(text.size(), 0x180));
  std::memcpy(rom + 0x180, "VESA compatible", 15);
  // VBE mode list at offset 1C0h.
  const uint16_t list[] = {0x100, 0x101, 0x103, 0x105, 0x107, 0xFFFF};
  // Words go in low byte first, and FFFFh ends the list.
  for (int i = 0; i < 6; ++i) {
    rom[0x1C0 + 2 * i] = static_cast<uint8_t>(list[i]);
    rom[0x1C1 + 2 * i] = static_cast<uint8_t>(list[i] >> 8);
  }
}

void start_in_text_mode() {
  build_video_rom();
  enter_mode(3, false, 80, 25, true);
}

}  // namespace dev
}  // namespace pc
