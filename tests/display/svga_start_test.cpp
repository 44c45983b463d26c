// The start-up into 640 x 480: the self-test on each family's own adapter, the fallback over the
// families in order, then VBE, and the failures.
#include <cstring>
#include <vector>

#include "display/adapter.h"
#include "display/screen.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

// BIOS mode 2Eh, 5Fh, ... as the INT 10h AX values that set them.
constexpr uint16_t ET4000_48 = 0x2E, CIRRUS_48 = 0x5F, AHEAD_48 = 0x61, TRIDENT_48 = 0x5D,
                   ATI_48 = 0x62, VBE_SET = 0x4F02;

// Every chipset family in turn, VESA last: what the fallback asks the BIOS for.
const std::vector<uint16_t> all_families = {ET4000_48,  ET4000_48, CIRRUS_48, CIRRUS_48, AHEAD_48,
                                            TRIDENT_48, ET4000_48, TRIDENT_48, ATI_48};

void expect_self_test_pattern_on_screen() {
  EXPECT_EQ(std::memcmp(pc::dac(), test_palette.bytes, 768), 0);
  EXPECT_EQ(graphics_state.colour, 8);
  EXPECT_EQ(screen_byte(0), 1);                      // bar 0
  EXPECT_EQ(screen_byte(300 * 640 + 6 * 91 + 90), 7);  // bar 6, bank 2
  EXPECT_EQ(screen_byte(360 * 640 + 91 + 10), 0);    // strip 1
  EXPECT_EQ(screen_byte(479 * 640 + 326), 8);        // the last block, bank 4
  EXPECT_EQ(screen_byte(479 * 640 + 330), 0);
}

struct FamilyCase {
  pc::Chipset chipset;
  AdapterId adapter;
};

TEST(EnterSvga640x480, EveryChipsetPassesTheSelfTestOnItsOwnFamily) {
  const FamilyCase cases[] = {
      {pc::Chipset::et4000, ADAPTER_ET4000},   {pc::Chipset::et3000, ADAPTER_ET3000},
      {pc::Chipset::cirrus, ADAPTER_CIRRUS},   {pc::Chipset::paradise, ADAPTER_PARADISE},
      {pc::Chipset::ahead, ADAPTER_AHEAD},     {pc::Chipset::trident, ADAPTER_TRIDENT},
      {pc::Chipset::genoa, ADAPTER_GENOA},     {pc::Chipset::poach, ADAPTER_POACH},
      {pc::Chipset::ati, ADAPTER_ATI},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(pc::chipset_name(c.chipset));
    switch_on(profile_of(c.chipset, false));
    ASSERT_TRUE(detect_adapter());
    const std::size_t first = pc::video_bios_calls().size();
    EXPECT_TRUE(enter_svga_640x480());
    EXPECT_EQ(graphics_state.adapter, c.adapter);
    EXPECT_EQ(mode_sets_since(first), std::vector<uint16_t>{svga_mode_table[c.adapter * 4]});
    EXPECT_EQ(pc::display_mode().width, 640);
    EXPECT_EQ(graphics_state.mode, MODE_640X480);
    expect_self_test_pattern_on_screen();
  }
}

TEST(EnterSvga640x480, PlainVgaWithVbeStartsThroughVbe) {
  switch_on(profile_of(pc::Chipset::vga, true));
  ASSERT_TRUE(detect_adapter());
  ASSERT_EQ(graphics_state.adapter, ADAPTER_VESA);
  EXPECT_TRUE(enter_svga_640x480());
  EXPECT_EQ(graphics_state.adapter, ADAPTER_VESA);
  EXPECT_EQ(pc::display_mode().bios_mode, 0x101);
  EXPECT_NE(dos_buffer.selector, 0);
  expect_self_test_pattern_on_screen();
}

TEST(EnterSvga640x480, UndetectedPlainVgaFallsBackOverEveryFamilyToVbe) {
  switch_on(profile_of(pc::Chipset::vga, true));
  const std::size_t first = pc::video_bios_calls().size();
  EXPECT_TRUE(enter_svga_640x480());  // adapter still ADAPTER_NONE: no detection ran
  std::vector<uint16_t> expected = all_families;
  expected.push_back(VBE_SET);
  EXPECT_EQ(mode_sets_since(first), expected);
  EXPECT_EQ(graphics_state.adapter, ADAPTER_VESA);
  EXPECT_EQ(dos_blocks_held(), 1u);  // kept for the VESA adapter
  expect_self_test_pattern_on_screen();
}

TEST(EnterSvga640x480, PlainVgaWithoutVbeFailsAndGivesTheBufferBack) {
  switch_on(profile_of(pc::Chipset::vga, false));
  EXPECT_FALSE(detect_adapter());
  const std::size_t first = pc::video_bios_calls().size();
  EXPECT_FALSE(enter_svga_640x480());
  EXPECT_EQ(mode_sets_since(first), all_families);
  EXPECT_EQ(graphics_state.adapter, ADAPTER_NONE);
  EXPECT_EQ(dos_blocks_held(), 0u);
  EXPECT_EQ(dos_buffer.selector, 0);
  EXPECT_EQ(text_row(0), "");
}

TEST(EnterSvga640x480, ADetectedFamilyThatFailsTheSelfTestIsTriedAgainInTurn) {
  // The ROM names the ET4000, but the chip is a Genoa: the ET4000 bank register is not there.
  pc::Profile profile = profile_of(pc::Chipset::genoa, true);
  profile.rom_signature = "ET4000";
  profile.custom_rom_signature = true;
  switch_on(profile);
  ASSERT_TRUE(detect_adapter());
  ASSERT_EQ(graphics_state.adapter, ADAPTER_ET4000);
  const std::size_t first = pc::video_bios_calls().size();
  EXPECT_TRUE(enter_svga_640x480());
  EXPECT_EQ(graphics_state.adapter, ADAPTER_GENOA);
  // The detected family first, then families 0 to 6 in order (the detected one once more).
  std::vector<uint16_t> expected{ET4000_48};
  expected.insert(expected.end(), all_families.begin(), all_families.begin() + 7);
  EXPECT_EQ(mode_sets_since(first), expected);
  expect_self_test_pattern_on_screen();
}

TEST(EnterSvga640x480, DetectedVbeRefusingTheModeFailsAtOnce) {
  pc::Profile profile = profile_of(pc::Chipset::et4000, true);
  profile.rom_signature = "";
  profile.custom_rom_signature = true;
  profile.vbe_refused_modes = {0x101};
  switch_on(profile);
  ASSERT_TRUE(detect_adapter());
  ASSERT_EQ(graphics_state.adapter, ADAPTER_VESA);
  const std::size_t first = pc::video_bios_calls().size();
  EXPECT_FALSE(enter_svga_640x480());
  EXPECT_EQ(mode_sets_since(first), std::vector<uint16_t>{VBE_SET});  // no chipset family tried
  EXPECT_EQ(graphics_state.adapter, ADAPTER_VESA);
}

TEST(EnterSvga640x480, WithoutConventionalMemoryTheMessageStaysOnTheTextScreen) {
  pc::Profile profile = profile_of(pc::Chipset::vga, true);
  profile.conventional_kb = 0;
  switch_on(profile);
  EXPECT_FALSE(detect_adapter());
  EXPECT_FALSE(enter_svga_640x480());
  EXPECT_EQ(graphics_state.adapter, ADAPTER_ATI);  // the last family tried
  // No chipset mode took on plain VGA, so both messages are on the text screen.
  EXPECT_FALSE(pc::display_mode().graphics);
  EXPECT_EQ(text_row(0), "lack of convential memory(640k)");
  EXPECT_EQ(text_row(1), "lack of convential memory(640k)");
  EXPECT_EQ(pc::cursor_row(), 2);
}

TEST(DisplaySelfTest, FailsWhenTheWindowDoesNotFollowTheBank) {
  // An ET4000 whose bank routine is the Cirrus one: the window stays at bank 0.
  switch_on(profile_of(pc::Chipset::et4000));
  graphics_state.adapter = ADAPTER_ET4000;
  ASSERT_TRUE(set_mode(MODE_640X480));
  graphics_state.bank_routine = bank_cirrus;
  EXPECT_FALSE(run_display_self_test());
  graphics_state.bank_routine = bank_et4000;
  EXPECT_TRUE(run_display_self_test());
}

}  // namespace
}  // namespace display_test
