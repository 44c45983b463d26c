// The VESA BIOS Extensions 1.2 of the video BIOS: what they answer, and that the windows they set
// are the card's own registers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t BLOCK_SEGMENT = 0x3000;  // a real-mode buffer for the information blocks

// Each call starts from fresh registers, so only the machine carries state from one call to the
// next. ES is the one segment set here; a later information call writes over the same block, so
// its fields must be read before then.
pc::Registers vbe(uint16_t function, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0) {
  pc::Registers regs;
  regs.eax = function;
  regs.ebx = bx;
  regs.ecx = cx;
  regs.edx = dx;
  pc::SegmentRegisters sregs;
  sregs.es = BLOCK_SEGMENT;
  pc::int86x(0x10, regs, sregs);
  return regs;
}

const uint8_t* block() { return pc::linear(BLOCK_SEGMENT * 16u); }
// Joins the bytes low first, so it neither depends on the host's byte order nor needs an aligned
// address.
uint16_t word_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The offset is stored first and the segment two bytes on; a segment of 0x3000 with offset 0x0010
// would give linear 0x30010.
const uint8_t* far_pointer_at(const uint8_t* p) { return pc::linear(word_at(p + 2) * 16u + word_at(p)); }

pc::Profile profile_of(pc::Chipset chipset) {
  pc::Profile profile;
  profile.chipset = chipset;
  return profile;
}

TEST(VbeBios, ControllerInformationOnlyWithTheRom) {
  pc::power_on(pc::Profile{});
  // AL of 0x4F says the function is supported and AH of 0 that it succeeded; the refusals below
  // give AH of 1, hence 0x014F.
  ASSERT_EQ(vbe(0x4F00).ax(), 0x004F);
  EXPECT_EQ(std::memcmp(block(), "VESA", 4), 0);
  EXPECT_EQ(word_at(block() + 4), 0x0102);
  EXPECT_STREQ(reinterpret_cast<const char*>(far_pointer_at(block() + 6)), "VESA compatible");
  // The list is made of 16-bit words, so byte 8 is the fifth mode and byte 10 the 0xFFFF that ends
  // it.
  const uint8_t* modes = far_pointer_at(block() + 14);
  EXPECT_EQ(word_at(modes), 0x100);
  EXPECT_EQ(word_at(modes + 8), 0x107);
  EXPECT_EQ(word_at(modes + 10), 0xFFFF);
  EXPECT_EQ(word_at(block() + 18), 32);  // 2 MB in 64 KB blocks

  pc::Profile no_rom;
  no_rom.rom_address = 0;
  pc::power_on(no_rom);
  // AX comes back as it went in, which is how a caller tells that nothing answered the function.
  EXPECT_EQ(vbe(0x4F00).ax(), 0x4F00) << "no ROM, no extensions";
}

// In the window attributes bit 0 means present, bit 1 readable and bit 2 writable: 0x05 is a write
// window, 0x03 a read window, 0x07 both in one, and 0 no window.
struct ModeInfoCase {
  pc::Chipset chipset;
  uint8_t window_a, window_b;
  uint16_t granularity_kb;
};

TEST(VbeBios, ModeInformationDescribesTheCardsWindows) {
  const ModeInfoCase cases[] = {
      {pc::Chipset::et4000, 0x05, 0x03, 64},  // A writes, B reads
      {pc::Chipset::cirrus, 0x07, 0x00, 4},
      {pc::Chipset::paradise, 0x07, 0x00, 4},
      {pc::Chipset::trident, 0x07, 0x00, 64},
      {pc::Chipset::vga, 0x07, 0x00, 64},
  };
  for (const ModeInfoCase& c : cases) {
    SCOPED_TRACE(pc::chipset_name(c.chipset));
    pc::power_on(profile_of(c.chipset));
    ASSERT_EQ(vbe(0x4F01, 0, 0x101).ax(), 0x004F);
    const uint8_t* info = block();
    EXPECT_EQ(word_at(info) & 0x1B, 0x1B);  // supported, extended information, colour, graphics
    EXPECT_EQ(info[2], c.window_a);
    EXPECT_EQ(info[3], c.window_b);
    EXPECT_EQ(word_at(info + 4), c.granularity_kb);
    EXPECT_EQ(word_at(info + 6), 64);
    EXPECT_EQ(word_at(info + 8), 0xA000);
    EXPECT_EQ(word_at(info + 10), c.window_b != 0 ? 0xA000 : 0);
    EXPECT_EQ(far_pointer_at(info + 12)[1], 0xB8) << "WinFuncPtr reaches the ROM's window function";
    EXPECT_EQ(word_at(info + 16), 640);
    EXPECT_EQ(word_at(info + 18), 640);
    EXPECT_EQ(word_at(info + 20), 480);
    EXPECT_EQ(info[25], 8);
    EXPECT_EQ(info[27], 4);  // packed pixel
  }
  pc::Profile small;
  small.vram_kb = 512;
  pc::power_on(small);
  ASSERT_EQ(vbe(0x4F01, 0, 0x105).ax(), 0x004F);
  // The mode needs 1024 * 768 bytes, which is 768 KB. The call still succeeds, and only the
  // supported bit is clear, so callers must check both.
  EXPECT_EQ(word_at(block()) & 0x01, 0) << "1024 x 768 does not fit in 512 KB";
  EXPECT_EQ(vbe(0x4F01, 0, 0x102).ax(), 0x014F) << "a mode the BIOS does not list";
}

TEST(VbeBios, ModeSetServesTheStandardModesToo) {
  pc::power_on(pc::Profile{});
  EXPECT_EQ(vbe(0x4F02, 0x13).ax(), 0x004F);
  EXPECT_EQ(pc::display_mode().width, 320);
  EXPECT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
  EXPECT_EQ(pc::display_mode().height, 480);
  EXPECT_EQ(vbe(0x4F03).bx(), 0x101);
  EXPECT_EQ(vbe(0x4F02, 0x03).ax(), 0x004F);
  EXPECT_FALSE(pc::display_mode().graphics);
  // 0x4101 is mode 0x101 with bit 14 set, the request for a linear frame buffer.
  EXPECT_EQ(vbe(0x4F02, 0x4101).ax(), 0x014F) << "no linear frame buffer in version 1.2";

  pc::Profile refusing;
  refusing.vbe_refused_modes = {0x101, 0x13};
  pc::power_on(refusing);
  EXPECT_EQ(vbe(0x4F02, 0x101).ax(), 0x014F);
  EXPECT_EQ(vbe(0x4F02, 0x13).ax(), 0x014F);
  EXPECT_EQ(vbe(0x4F02, 0x103).ax(), 0x004F);
}

TEST(VbeBios, WindowControlProgramsTheCardsOwnRegisters) {
  pc::power_on(pc::Profile{});  // ET4000: window A the write segment, B the read segment
  ASSERT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
  // BH of 0 sets a window and 1 asks for its position, BL picks the window (0 for A, 1 for B), and
  // DX is the position in granules.
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 5).ax(), 0x004F);
  EXPECT_EQ(vbe(0x4F05, 0x0001, 0, 3).ax(), 0x004F);
  // The read bank is in the high four bits and the write bank in the low four, so positions 5 and
  // 3 make 0x35.
  EXPECT_EQ(pc::inportb(0x3CD), 0x35);
  EXPECT_EQ(pc::write_bank(), 5u);
  EXPECT_EQ(pc::read_bank(), 3u);
  EXPECT_EQ(vbe(0x4F05, 0x0100).dx(), 5);
  EXPECT_EQ(vbe(0x4F05, 0x0101).dx(), 3);
  pc::outportb(0x3CD, 0x72);  // the program moves the segments itself: the BIOS reads them back
  EXPECT_EQ(vbe(0x4F05, 0x0100).dx(), 2);
  EXPECT_EQ(vbe(0x4F05, 0x0101).dx(), 7);
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 32).ax(), 0x014F) << "beyond the 2 MB of video memory";
  // Bank 16 starts at 1 MB, inside the video memory, but four bits hold only 0 to 15.
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 16).ax(), 0x014F) << "beyond the segment register";
  EXPECT_EQ(vbe(0x4F05, 0x0002, 0, 1).ax(), 0x014F) << "there is no third window";
  EXPECT_EQ(pc::inportb(0x3CD), 0x72) << "a refused position changes nothing";

  pc::power_on(profile_of(pc::Chipset::cirrus));  // one window in 4 KB granules
  ASSERT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 8).ax(), 0x004F);
  pc::outportb(0x3CE, 0x09);
  EXPECT_EQ(pc::inportb(0x3CF), 0x08);
  pc::window_poke(0, 0x77);
  // Position 8 in 4 KB granules puts the start of the window at 32 KB.
  EXPECT_EQ(pc::video_memory()[32 * 1024], 0x77);
  EXPECT_EQ(vbe(0x4F05, 0x0001, 0, 8).ax(), 0x014F) << "no window B";

  pc::power_on(profile_of(pc::Chipset::paradise));  // the BIOS opens the lock for itself
  ASSERT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
  // 16 granules of 4 KB are 64 KB, which is bank 1 below.
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 16).ax(), 0x004F);
  EXPECT_EQ(pc::write_bank(), 1u);
  pc::outportb(0x3CE, 0x0F);
  EXPECT_NE(pc::inportb(0x3CF) & 0x07, 0x05) << "and leaves it locked as it found it";

  pc::Profile small = profile_of(pc::Chipset::trident);
  small.vram_kb = 512;
  pc::power_on(small);
  ASSERT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
  // Bank 7 starts at 448 KB and is the last whole one; bank 8 would start at 512 KB.
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 7).ax(), 0x004F);
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 8).ax(), 0x014F) << "beyond the 512 KB of video memory";
}

TEST(VbeBios, TheModeSetLeavesTheRegistersAtBankZero) {
  for (pc::Chipset chipset : {pc::Chipset::et4000, pc::Chipset::trident, pc::Chipset::ati}) {
    SCOPED_TRACE(pc::chipset_name(chipset));
    pc::power_on(profile_of(chipset));
    ASSERT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
    EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 3).ax(), 0x004F);
    EXPECT_EQ(pc::write_bank(), 3u);
    // Setting the mode that is already set must still bring the window back from bank 3, both in
    // the card and in the position the BIOS reports.
    ASSERT_EQ(vbe(0x4F02, 0x101).ax(), 0x004F);
    EXPECT_EQ(pc::write_bank(), 0u);
    EXPECT_EQ(vbe(0x4F05, 0x0100).dx(), 0);
  }
}

}  // namespace
