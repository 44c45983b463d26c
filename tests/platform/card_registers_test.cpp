// Each card family's bank registers driven with raw port accesses, as their public register
// documentation describes them, independently of the program's bank routines: where loads through
// the window come from and where stores go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

// One port access: a write of `value`, or (read) a read whose value does not matter.
struct Access {
  uint16_t port;
  uint8_t value;
  // Reads are listed because a read can itself change a card's state: the Trident case reads 3C5h
  // with index 0Bh selected to get the new register set.
  bool read = false;
};
Access out(uint16_t port, uint8_t value) { return {port, value}; }
Access in(uint16_t port) { return {port, 0, true}; }

// One case: the accesses to make after the mode is set, and the video memory addresses the window
// must then reach. Loads and stores have separate addresses because several cards bank them
// separately.
struct Fact {
  const char* what;
  pc::Chipset chipset;
  uint8_t bios_mode;  // the family's 640 x 480 mode
  std::vector<Access> accesses;
  // Where the window's two halves (offsets 0 and 8000h) load from and store to.
  uint32_t low_load, low_store, high_load, high_store;
};

// googletest picks this up to print the parameter, so a failure shows the case's description and
// not a dump of the struct.
void PrintTo(const Fact& f, std::ostream* os) { *os << f.what; }

// Contiguous window: the second half follows the first.
Fact window(const char* what, pc::Chipset chipset, uint8_t mode, std::vector<Access> accesses, uint32_t load,
            uint32_t store) {
  // The window is 64 KB, so its second half starts 8000h after the first, for loads and stores
  // alike.
  return {what, chipset, mode, std::move(accesses), load, store, load + 0x8000, store + 0x8000};
}
// For cards that give each half a bank register of its own. Loads and stores share one address
// within a half, so a case with separate read and write banks cannot be written with this.
Fact halves(const char* what, pc::Chipset chipset, uint8_t mode, std::vector<Access> accesses, uint32_t low,
            uint32_t high) {
  return {what, chipset, mode, std::move(accesses), low, low, high, high};
}

constexpr uint32_t KB = 1024;

// A byte for every address of video memory that differs from its neighbours and from the bytes
// 4 KB, 64 KB and 128 KB away.
uint8_t marker(uint32_t address) { return static_cast<uint8_t>(address ^ address >> 12 ^ (address >> 16) * 37); }

const std::vector<Fact>& facts() {
  using pc::Chipset;
  // Each expected address follows from the bits of the last effective bank write. ET3000 5Dh is 01
  // 011 101: 64 KB segments, read 3, write 5; 1Dh changes only the top bits to 00, which doubles
  // the segment size. Cirrus 13h is 19 granules of 4 KB, so 76 KB. Trident 07h with bit 1 inverted
  // is 5. ATI 6Ah with dual paging has 3 in bits 5 to 7 and 5 in bits 1 to 3. Where a write must
  // be ignored, the address is the one that held before it.
  static const std::vector<Fact> all = {
      window("ET4000 3CDh = 35h: read segment 3, write segment 5", Chipset::et4000, 0x2E, {out(0x3CD, 0x35)},
             3 * 64 * KB, 5 * 64 * KB),
      window("ET4000 3CDh = 0Fh: read segment 0, write segment 15", Chipset::et4000, 0x2E, {out(0x3CD, 0x0F)}, 0,
             15 * 64 * KB),
      window("ET3000 3CDh = 5Dh: 64 KB segments, read 3, write 5", Chipset::et3000, 0x2E, {out(0x3CD, 0x5D)},
             3 * 64 * KB, 5 * 64 * KB),
      window("ET3000 3CDh = 1Dh: 128 KB segments, read 3, write 5", Chipset::et3000, 0x2E, {out(0x3CD, 0x1D)},
             3 * 128 * KB, 5 * 128 * KB),
      window("ET3000 3CDh = 9Dh: no segmenting", Chipset::et3000, 0x2E, {out(0x3CD, 0x9D)}, 0, 0),
      window("Cirrus GR09h = 08h: 8 granules of 4 KB", Chipset::cirrus, 0x5F, {out(0x3CE, 0x09), out(0x3CF, 0x08)},
             32 * KB, 32 * KB),
      window("Cirrus GR09h = 13h: the window need not start on a 64 KB bank", Chipset::cirrus, 0x5F,
             {out(0x3CE, 0x09), out(0x3CF, 0x13)}, 76 * KB, 76 * KB),
      window("Cirrus GR0Bh bit 5: granules of 16 KB", Chipset::cirrus, 0x5F,
             {out(0x3CE, 0x0B), out(0x3CF, 0x20), out(0x3CE, 0x09), out(0x3CF, 0x08)}, 128 * KB, 128 * KB),
      halves("Cirrus GR0Bh bit 0: GR09h for A0000h, GR0Ah for A8000h", Chipset::cirrus, 0x5F,
             {out(0x3CE, 0x0B), out(0x3CF, 0x01), out(0x3CE, 0x09), out(0x3CF, 0x02), out(0x3CE, 0x0A),
              out(0x3CF, 0x10)},
             8 * KB, 64 * KB),
      window("Cirrus SR06h closed: GR09h writes are ignored", Chipset::cirrus, 0x5F,
             {out(0x3C4, 0x06), out(0x3C5, 0x00), out(0x3CE, 0x09), out(0x3CF, 0x08)}, 0, 0),
      window("Cirrus SR06h = 12h opens them again", Chipset::cirrus, 0x5F,
             {out(0x3C4, 0x06), out(0x3C5, 0x00), out(0x3C4, 0x06), out(0x3C5, 0x12), out(0x3CE, 0x09),
              out(0x3CF, 0x04)},
             16 * KB, 16 * KB),
      window("Paradise PR0A while PR5 is locked: ignored", Chipset::paradise, 0x5F,
             {out(0x3CE, 0x09), out(0x3CF, 0x08)}, 0, 0),
      window("Paradise PR5 = 05h, then PR0A = 08h: 8 units of 4 KB", Chipset::paradise, 0x5F,
             {out(0x3CE, 0x0F), out(0x3CF, 0x05), out(0x3CE, 0x09), out(0x3CF, 0x08)}, 32 * KB, 32 * KB),
      window("Paradise PR0A bit 7 is not part of the offset", Chipset::paradise, 0x5F,
             {out(0x3CE, 0x0F), out(0x3CF, 0x05), out(0x3CE, 0x09), out(0x3CF, 0x88)}, 32 * KB, 32 * KB),
      window("Paradise PR5 locked again: PR0A keeps its value", Chipset::paradise, 0x5F,
             {out(0x3CE, 0x0F), out(0x3CF, 0x05), out(0x3CE, 0x09), out(0x3CF, 0x03), out(0x3CE, 0x0F),
              out(0x3CF, 0x00), out(0x3CE, 0x09), out(0x3CF, 0x20)},
             12 * KB, 12 * KB),
      halves("Paradise PR1 bit 3: PR0A for A0000h, PR0B for A8000h", Chipset::paradise, 0x5F,
             {out(0x3CE, 0x0F), out(0x3CF, 0x05), out(0x3CE, 0x0B), out(0x3CF, 0x08), out(0x3CE, 0x09),
              out(0x3CF, 0x04), out(0x3CE, 0x0A), out(0x3CF, 0x20)},
             16 * KB, 128 * KB),
      window("Ahead GR0Dh = 35h: read bank 3, write bank 5", Chipset::ahead, 0x61,
             {out(0x3CE, 0x0D), out(0x3CF, 0x35)}, 3 * 64 * KB, 5 * 64 * KB),
      window("Trident SR0Eh = 07h in the new set: bank 5 (bit 1 inverted)", Chipset::trident, 0x5D,
             {out(0x3C4, 0x0B), in(0x3C5), out(0x3C4, 0x0E), out(0x3C5, 0x07)}, 5 * 64 * KB, 5 * 64 * KB),
      window("Trident SR0Eh = 0Ah: bank 8", Chipset::trident, 0x5D, {out(0x3C4, 0x0E), out(0x3C5, 0x0A)},
             8 * 64 * KB, 8 * 64 * KB),
      window("Trident: a write to SR0Bh selects the old set, where SR0Eh is no bank", Chipset::trident, 0x5D,
             {out(0x3C4, 0x0E), out(0x3C5, 0x06), out(0x3C4, 0x0B), out(0x3C5, 0x00), out(0x3C4, 0x0E),
              out(0x3C5, 0x0B)},
             4 * 64 * KB, 4 * 64 * KB),
      window("Genoa SR06h = 5Dh: 64 KB segments, read 3, write 5", Chipset::genoa, 0x2E,
             {out(0x3C4, 0x06), out(0x3C5, 0x5D)}, 3 * 64 * KB, 5 * 64 * KB),
      window("Genoa SR06h = 1Dh: 128 KB segments", Chipset::genoa, 0x2E, {out(0x3C4, 0x06), out(0x3C5, 0x1D)},
             3 * 128 * KB, 5 * 128 * KB),
      window("POACH SR0Eh = 05h: bank 7 (bit 1 inverted)", Chipset::poach, 0x5D,
             {out(0x3C4, 0x0E), out(0x3C5, 0x05)}, 7 * 64 * KB, 7 * 64 * KB),
      window("POACH SR0Eh = F9h: bits 3 to 7 are not the bank", Chipset::poach, 0x5D,
             {out(0x3C4, 0x0E), out(0x3C5, 0xF9)}, 3 * 64 * KB, 3 * 64 * KB),
      window("ATI B2h = 0Ah: page 5, single paging", Chipset::ati, 0x62, {out(0x1CE, 0xB2), out(0x1CF, 0x0A)},
             5 * 64 * KB, 5 * 64 * KB),
      window("ATI B2h = 6Ah with dual paging: read page 3, write page 5", Chipset::ati, 0x62,
             {out(0x1CE, 0xBE), out(0x1CF, 0x08), out(0x1CE, 0xB2), out(0x1CF, 0x6A)}, 3 * 64 * KB, 5 * 64 * KB),
      window("ATI B2h bit 0 with dual paging: read page 8 + bits 5 to 7", Chipset::ati, 0x62,
             {out(0x1CE, 0xBE), out(0x1CF, 0x08), out(0x1CE, 0xB2), out(0x1CF, 0x23)}, 9 * 64 * KB, 1 * 64 * KB),
  };
  return all;
}

class CardRegisters : public ::testing::TestWithParam<Fact> {};

// Each case starts from a fresh power-on, sets the mode, fills video memory with the marker
// pattern, plays the port accesses, and only then checks loads and stores through the window.
TEST_P(CardRegisters, LoadsAndStoresReachTheDocumentedAddresses) {
  const Fact& f = GetParam();
  pc::Profile profile;
  profile.chipset = f.chipset;
  // Some cases depend on the registers' state at power-on, such as the Paradise one that expects
  // PR5 to be locked, so nothing may carry over from the case before.
  pc::power_on(profile);
  pc::Registers regs;
  // The mode number is one byte, so AH stays 0, the BIOS function that sets a mode.
  regs.set_ax(f.bios_mode);
  pc::int86(0x10, regs);
  // The window decodes nothing in text mode, so the checks below would mean nothing if the mode
  // were not set.
  ASSERT_TRUE(pc::display_mode().graphics);
  // Video memory written directly, as the monitor's side sees it, so that every load shows where
  // it came from.
  auto* memory = const_cast<uint8_t*>(pc::video_memory());
  // Filled after the mode set, so that nothing it does to video memory can disturb the pattern.
  // The marker depends on the address alone: address 0 gives 00h, 8000h gives 08h, and 10000h
  // gives 10h ^ 25h = 35h, so a load from the wrong bank shows.
  for (uint32_t a = 0; a < pc::video_memory_size(); ++a) memory[a] = marker(a);

  // The order matters: a write to an index port chooses the register that the next data port
  // access reaches.
  for (const Access& a : f.accesses) {
    if (a.read) {
      pc::inportb(a.port);
    } else {
      pc::outportb(a.port, a.value);
    }
  }
  // The first byte of a half, the last byte of its first 4 KB, and its last byte. With 8000h
  // added, the third is FFFFh, the end of the window.
  for (const uint16_t offset : {uint16_t{0x0000}, uint16_t{0x0FFF}, uint16_t{0x7FFF}}) {
    EXPECT_EQ(pc::window_peek(offset), marker(f.low_load + offset)) << "load at " << offset;
    EXPECT_EQ(pc::window_peek(static_cast<uint16_t>(0x8000 + offset)), marker(f.high_load + offset))
        << "load at 8000h + " << offset;
  }
  // The stores come after all the loads, since they overwrite markers. The two halves get
  // different values, so that swapped halves would show.
  pc::window_poke(0x0123, 0xA5);
  pc::window_poke(0x8123, 0x5A);
  // Checked in video memory and not through the window, because loads may use another bank. ET4000
  // 35h stores the first byte at 50123h, while a load at the same offset comes from 30123h.
  EXPECT_EQ(pc::video_memory()[f.low_store + 0x0123], 0xA5);
  EXPECT_EQ(pc::video_memory()[f.high_store + 0x0123], 0x5A);
}

// Test names must be unique and may not contain spaces, which rules out the case's description.
// Chipsets repeat in the table, so the index tells their cases apart; inserting a case renumbers
// those after it.
std::string case_name(const ::testing::TestParamInfo<Fact>& info) {
  std::string name = std::string(pc::chipset_name(info.param.chipset)) + "_" + std::to_string(info.index);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Documented, CardRegisters, ::testing::ValuesIn(facts()), case_name);

}  // namespace
