// Detection of the adapter family from its video BIOS ROM, and of VBE when no ROM names one.
#include <cstring>
#include <string>
#include <vector>

#include "display/adapter.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

// The limit applies to where a match starts, not where it ends: GENOA at 511 occupies 511 to 515
// and counts, while at 512 it does not.
TEST(RomContains, SearchesStartOffsets0To511IgnoringTheCaseOfLettersOnly) {
  struct Case {
    const char* what;
    uint32_t offset;
    const char* rom_text;
    const char* signature;
    bool found;
  };
  // The false start needs a search that backs up: in ETET4000 the match begins at 42, inside the
  // text already partly matched from 40. The last two rows hold pairs that differ only in bit
  // 0x20, as the two cases of a letter do ({ is 0x7B, [ is 0x5B; 0xE1 and 0xC1), so folding case
  // by masking that bit on every byte would wrongly match them.
  const Case cases[] = {
      {"at offset 0", 0, "ET4000", "ET4000", true},
      {"lower case in the ROM", 40, "trident", "TRIDENT", true},
      {"lower case in the signature", 40, "ZYMOS", "ZyMOS", true},
      {"after a false start", 40, "ETET4000", "ET4000", true},
      {"starting at 511, running past 512", 511, "GENOA", "GENOA", true},
      {"starting at 512", 512, "GENOA", "GENOA", false},
      {"cut short", 100, "PARADIS", "PARADISE", false},
      {"brackets are not letters", 100, "{X}", "[X]", false},
      {"nor are bytes above 127", 100, "\xE1TI", "\xC1TI", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 1024 bytes leave room for a whole signature at 512, so that row fails because of the start
    // limit and not because the buffer ends.
    std::vector<uint8_t> rom(1024, 0x90);
    std::memcpy(rom.data() + c.offset, c.rom_text, std::strlen(c.rom_text));
    EXPECT_EQ(rom_contains(rom.data(), c.signature), c.found);
  }
}

struct DetectionCase {
  const char* what;
  pc::Chipset chipset;
  uint32_t rom_address;
  // Null and empty differ here, as the loop replaces the ROM text for any non-null pointer.
  const char* signature;  // nullptr: the chipset's own ROM text
  bool vbe;
  bool found;
  AdapterId adapter;
  // True only where VBE supplied the answer; the other outcomes, failures included, must leave no
  // block behind.
  bool dos_buffer_held;
};

// The order in which signatures are tried decides, not their place in the ROM: "ET4000 ET3000"
// gives ADAPTER_ET3000 although ET4000 stands first.
TEST(DetectAdapter, NamesTheFamilyByTheFirstSignatureFoundElseAsksVbe) {
  const DetectionCase cases[] = {
      {"ET4000", pc::Chipset::et4000, 0xC0000, nullptr, true, true, ADAPTER_ET4000, false},
      {"ET3000", pc::Chipset::et3000, 0xC0000, nullptr, true, true, ADAPTER_ET3000, false},
      {"Cirrus", pc::Chipset::cirrus, 0xC0000, nullptr, true, true, ADAPTER_CIRRUS, false},
      {"Paradise", pc::Chipset::paradise, 0xC0000, nullptr, true, true, ADAPTER_PARADISE, false},
      {"Ahead", pc::Chipset::ahead, 0xC0000, nullptr, true, true, ADAPTER_AHEAD, false},
      {"Trident", pc::Chipset::trident, 0xC0000, nullptr, true, true, ADAPTER_TRIDENT, false},
      {"Genoa", pc::Chipset::genoa, 0xC0000, nullptr, true, true, ADAPTER_GENOA, false},
      {"Poach", pc::Chipset::poach, 0xC0000, nullptr, true, true, ADAPTER_POACH, false},
      {"ATI by its number", pc::Chipset::ati, 0xC0000, nullptr, true, true, ADAPTER_ATI, false},
      {"both Tseng chips named", pc::Chipset::et4000, 0xC0000, "ET4000 ET3000", true, true, ADAPTER_ET3000, false},
      {"ARA Tech", pc::Chipset::et4000, 0xC0000, "ARA Tech", true, true, ADAPTER_ET4000, false},
      {"Acumos", pc::Chipset::cirrus, 0xC0000, "Acumos", true, true, ADAPTER_CIRRUS, false},
      {"ZyMOS", pc::Chipset::poach, 0xC0000, "ZyMOS", true, true, ADAPTER_POACH, false},
      {"trident in lower case", pc::Chipset::trident, 0xC0000, "trident", true, true, ADAPTER_TRIDENT, false},
      {"ROM at D000h only", pc::Chipset::ahead, 0xD0000, nullptr, true, true, ADAPTER_AHEAD, false},
      {"ROM at E000h only", pc::Chipset::genoa, 0xE0000, nullptr, true, true, ADAPTER_GENOA, false},
      {"no signature, VBE", pc::Chipset::et4000, 0xC0000, "", true, true, ADAPTER_VESA, true},
      {"no ROM: no VBE either, its ROM is not there", pc::Chipset::vga, 0, nullptr, true, false, ADAPTER_NONE, false},
      {"no signature, no VBE", pc::Chipset::genoa, 0xC0000, "", false, false, ADAPTER_NONE, false},
      {"no ROM, no VBE", pc::Chipset::vga, 0, nullptr, false, false, ADAPTER_NONE, false},
  };
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    pc::Profile profile = profile_of(c.chipset, c.vbe);
    profile.rom_address = c.rom_address;
    if (c.signature != nullptr) {
      profile.rom_signature = c.signature;
      profile.custom_rom_signature = true;
    }
    switch_on(profile);
    EXPECT_EQ(detect_adapter(), c.found);
    EXPECT_EQ(graphics_state.adapter, c.adapter);
    // The program's own record and the machine's count of blocks are checked separately, so a
    // leaked block shows as well as a stale selector.
    EXPECT_EQ(dos_buffer.selector != 0, c.dos_buffer_held);
    EXPECT_EQ(dos_blocks_held(), c.dos_buffer_held ? 1u : 0u);
    // Finding no adapter is an ordinary result and prints nothing, unlike running out of
    // conventional memory.
    EXPECT_EQ(text_row(0), "");
  }
}

// With no video ROM and no VBE, the planted text is the only thing that could produce a match. It
// sits 0x10 bytes into the segment, well inside the 512 start offsets a search of F000h would
// cover.
TEST(DetectAdapter, TheSystemBiosAtF000hIsNeverTakenForTheVideoRom) {
  pc::Profile profile = profile_of(pc::Chipset::vga, false);
  profile.rom_address = 0;
  switch_on(profile);
  // Something that looks like a signature in the system BIOS must not count.
  std::memcpy(pc::linear(0xF0010), "ET4000", 6);
  EXPECT_FALSE(detect_adapter());
  EXPECT_EQ(graphics_state.adapter, ADAPTER_NONE);
}

TEST(DetectAdapter, WithoutConventionalMemorySaysSoAndLeavesTheAdapter) {
  pc::Profile profile = profile_of(pc::Chipset::vga);
  profile.rom_address = 0;
  profile.conventional_kb = 0;
  switch_on(profile);
  // A family set beforehand tells "left alone" from "set to ADAPTER_NONE", which is what a
  // completed search without a result stores.
  graphics_state.adapter = ADAPTER_PARADISE;
  EXPECT_FALSE(detect_adapter());
  EXPECT_EQ(graphics_state.adapter, ADAPTER_PARADISE);
  EXPECT_EQ(text_row(0), "lack of convential memory(640k)");
  // The cursor on row 1 shows that the message ends its line.
  EXPECT_EQ(pc::cursor_row(), 1);
  EXPECT_EQ(dos_buffer.selector, 0);
}

TEST(DosBuffer, ASecondAllocationTakesThePlaceOfTheFirst) {
  pc::Profile profile;
  profile.conventional_kb = 1;  // room for four blocks of 16 paragraphs
  switch_on(profile);
  // Each block takes 256 of the 1024 bytes, so if earlier blocks were kept, the fifth request
  // would fail.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(alloc_dos_buffer(16)) << "allocation " << i;
  ASSERT_EQ(dos_blocks_held(), 1u);
  EXPECT_EQ(pc::dos_blocks()[0].selector, dos_buffer.selector);
  EXPECT_EQ(pc::dos_blocks()[0].segment, dos_buffer.segment);
  free_dos_buffer();
  EXPECT_EQ(dos_blocks_held(), 0u);
  EXPECT_EQ(dos_buffer.selector, 0);
}

TEST(ProbeVesa, FindsTheControllerInformationInTheDosBuffer) {
  switch_on();
  ASSERT_TRUE(alloc_dos_buffer(16));
  // The filler covers all 16 paragraphs, so the "VESA" found afterwards must have been written
  // during the probe.
  std::memset(pc::linear(dos_buffer.segment * 16u), 0xAB, 256);
  EXPECT_TRUE(probe_vesa());
  EXPECT_EQ(std::memcmp(pc::linear(dos_buffer.segment * 16u), "VESA", 4), 0);
  // AL = 4Fh means the VBE function is supported and AH = 0 that it succeeded; comparing all of
  // EAX also requires a clear upper half.
  EXPECT_EQ(real_mode_registers.eax, 0x004Fu);
  EXPECT_EQ(pc::video_bios_calls().back(), 0x4F00);
}

}  // namespace
}  // namespace display_test
