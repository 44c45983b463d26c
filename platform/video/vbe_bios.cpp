// The VESA BIOS Extensions, version 1.2, of the video BIOS ROM: controller information (4F00h),
// mode information (4F01h), mode set (4F02h, the standard VGA modes too), current mode (4F03h)
// and window control (4F05h), which programs the card through its own registers (cards.h).
// They answer only when the profile has them and the ROM that carries them is there.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/owner.h"
#include "platform/video/cards.h"

namespace pc {
namespace dev {
namespace {

// Where the extensions keep their data in the ROM (below 200h, where the signatures are looked
// for, none of it spells one).
constexpr uint16_t OEM_STRING = 0x0180;
constexpr uint16_t MODE_LIST = 0x01C0;
constexpr uint16_t WINDOW_FUNCTION = 0x01E0;
constexpr char OEM_TEXT[] = "VESA compatible";

constexpr uint16_t VBE_OK = 0x004F;
constexpr uint16_t VBE_FAILED = 0x014F;

struct VbeMode {
  uint16_t number;
  uint16_t width, height;
};
constexpr VbeMode vbe_modes[] = {
    {0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024}};

bool present() { return owner.profile.vbe && video_rom_address() != 0; }

uint16_t rom_segment() { return static_cast<uint16_t>(video_rom_address() >> 4); }

const VbeMode* find_mode(uint16_t number) {
  for (const VbeMode& m : vbe_modes)
    if (m.number == number) return &m;
  return nullptr;
}

bool refused(uint16_t number) {
  const auto& list = owner.profile.vbe_refused_modes;
  return std::find(list.begin(), list.end(), number) != list.end();
}

bool fits(const VbeMode& m) { return static_cast<uint32_t>(m.width) * m.height <= video.vram_size; }

uint8_t* real_mode_address(uint16_t segment, uint32_t offset) {
  return linear(static_cast<uint32_t>(segment) * 16 + static_cast<uint16_t>(offset));
}

void put_word(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// The blocks the standard lays out byte by byte, in the machine's little-endian order.
static_assert(std::endian::native == std::endian::little);

struct [[gnu::packed]] RealModePointer {
  uint16_t offset, segment;
};

// 4F00h's VbeInfoBlock.
struct [[gnu::packed]] VbeInfoBlock {
  char signature[4];            // "VESA"
  uint16_t version;             // BCD: 0102h for 1.2
  RealModePointer oem_string;
  uint32_t capabilities;        // 0: a DAC of 6 bits per colour
  RealModePointer mode_list;    // FFFFh-terminated
  uint16_t total_memory;        // in 64 KB blocks
  uint8_t reserved[236];
};
static_assert(sizeof(VbeInfoBlock) == 256);

// 4F01h's ModeInfoBlock, as far as version 1.2 fills it.
struct [[gnu::packed]] ModeInfoBlock {
  uint16_t mode_attributes;     // bit 0 supported, 1 extended information, 3 colour, 4 graphics
  uint8_t window_a_attributes;  // bit 0 present, bit 1 readable, bit 2 writeable
  uint8_t window_b_attributes;
  uint16_t window_granularity_kb;
  uint16_t window_size_kb;
  uint16_t window_a_segment;
  uint16_t window_b_segment;    // 0: there is no window B
  RealModePointer window_function;
  uint16_t bytes_per_scan_line;
  uint16_t x_resolution, y_resolution;
  uint8_t x_char_size, y_char_size;
  uint8_t planes;
  uint8_t bits_per_pixel;
  uint8_t banks;                // of scan lines
  uint8_t memory_model;         // 4: packed pixel
  uint8_t bank_size_kb;
  uint8_t image_pages;          // beyond the first
  uint8_t reserved_one;         // 1, as the standard asks
  uint8_t reserved[225];
};
static_assert(sizeof(ModeInfoBlock) == 256);

constexpr uint16_t MODE_SUPPORTED = 0x01;
constexpr uint16_t MODE_EXTENDED_INFORMATION = 0x02;
constexpr uint16_t MODE_COLOUR = 0x08;
constexpr uint16_t MODE_GRAPHICS = 0x10;
constexpr uint8_t PACKED_PIXEL = 4;

// 4F00h: the VbeInfoBlock at ES:DI.
void controller_info(Registers& regs, uint16_t es) {
  VbeInfoBlock info{};
  std::memcpy(info.signature, "VESA", 4);
  info.version = 0x0102;
  info.oem_string = {OEM_STRING, rom_segment()};
  info.mode_list = {MODE_LIST, rom_segment()};
  info.total_memory = static_cast<uint16_t>(video.vram_size / 65536);
  std::memcpy(real_mode_address(es, regs.edi), &info, sizeof info);
  regs.set_ax(VBE_OK);
}

// 4F01h: the ModeInfoBlock of mode CX at ES:DI.
void mode_info(Registers& regs, uint16_t es) {
  const VbeMode* m = find_mode(regs.cx() & 0x01FF);
  if (m == nullptr) {
    regs.set_ax(VBE_FAILED);
    return;
  }
  const VbeWindows& windows = card().vbe;
  // Supported when it fits and is not refused.
  const bool usable = fits(*m) && !refused(m->number);
  ModeInfoBlock info{};
  info.mode_attributes =
      static_cast<uint16_t>((usable ? MODE_SUPPORTED : 0) | MODE_EXTENDED_INFORMATION | MODE_COLOUR | MODE_GRAPHICS);
  info.window_a_attributes = windows.window_a_attributes;
  info.window_b_attributes = windows.window_b_attributes;
  info.window_granularity_kb = windows.granularity_kb;
  info.window_size_kb = 64;
  info.window_a_segment = 0xA000;
  info.window_b_segment = windows.window_b_attributes != 0 ? 0xA000 : 0;
  info.window_function = {WINDOW_FUNCTION, rom_segment()};
  info.bytes_per_scan_line = m->width;
  info.x_resolution = m->width;
  info.y_resolution = m->height;
  info.x_char_size = 8;
  info.y_char_size = 16;
  info.planes = 1;
  info.bits_per_pixel = 8;
  info.banks = 1;
  info.memory_model = PACKED_PIXEL;
  info.bank_size_kb = 0;
  info.image_pages = static_cast<uint8_t>(std::max<uint32_t>(1, video.vram_size / (uint32_t{m->width} * m->height)) - 1);
  info.reserved_one = 1;
  std::memcpy(real_mode_address(es, regs.edi), &info, sizeof info);
  regs.set_ax(VBE_OK);
}

// 4F02h: a VBE mode, or a standard or the chipset's own BIOS mode (below 100h). Bit 15 keeps
// video memory; bit 14 (a linear frame buffer) is not there in version 1.2.
void set_mode(Registers& regs) {
  const uint16_t number = regs.bx() & 0x01FF;
  const bool clear = (regs.bx() & 0x8000) == 0;
  bool done = false;
  if ((regs.bx() & 0x4000) == 0 && !refused(number)) {
    if (number < 0x80) {
      done = set_bios_mode(static_cast<uint8_t>(number), clear);
    } else if (const VbeMode* m = find_mode(number); m != nullptr && fits(*m)) {
      enter_mode(number, true, m->width, m->height, clear);
      done = true;
    }
  }
  regs.set_ax(done ? VBE_OK : VBE_FAILED);
}

// 4F05h: BH 0 sets window BL (0 A, 1 B) to position DX in granules, BH 1 reads it into DX. A
// window the card does not have, or a position beyond video memory or the register, fails.
void window_control(Registers& regs) {
  const uint8_t window = regs.bl();
  const VbeWindows& windows = card().vbe;
  const uint8_t attributes = window == 0 ? windows.window_a_attributes : window == 1 ? windows.window_b_attributes : 0;
  if (attributes == 0 || regs.bh() > 1) {
    regs.set_ax(VBE_FAILED);
    return;
  }
  if (regs.bh() == 1) {
    regs.set_dx(static_cast<uint16_t>(card().bios_window(window)));
    regs.set_ax(VBE_OK);
    return;
  }
  const uint32_t position = regs.dx();
  const bool inside = position * windows.granularity_kb * 1024u < video.vram_size;
  regs.set_ax(inside && card().bios_set_window(window, position) ? VBE_OK : VBE_FAILED);
}

}  // namespace

void vbe_bios(Registers& regs, uint16_t es) {
  if (!present()) return;  // no extensions: AX comes back as it went in
  switch (regs.al()) {
    case 0x00:
      controller_info(regs, es);
      return;
    case 0x01:
      mode_info(regs, es);
      return;
    case 0x02:
      set_mode(regs);
      return;
    case 0x03:
      regs.set_bx(video.mode.bios_mode);
      regs.set_ax(VBE_OK);
      return;
    case 0x05:
      window_control(regs);
      return;
    default:
      return;  // a function of a later version: AL does not come back as 4Fh
  }
}

void write_vbe_rom_data(uint8_t* rom) {
  std::memcpy(rom + OEM_STRING, OEM_TEXT, sizeof OEM_TEXT);  // with its NUL
  uint16_t at = MODE_LIST;
  for (const VbeMode& m : vbe_modes) {
    put_word(rom + at, m.number);
    at = static_cast<uint16_t>(at + 2);
  }
  put_word(rom + at, 0xFFFF);
  // The window function that WinFuncPtr gives: push ax; mov ax, 4F05h; int 10h; pop ax; retf.
  constexpr uint8_t window_function[] = {0x50, 0xB8, 0x05, 0x4F, 0xCD, 0x10, 0x58, 0xCB};
  std::memcpy(rom + WINDOW_FUNCTION, window_function, sizeof window_function);
}

}  // namespace dev
}  // namespace pc
