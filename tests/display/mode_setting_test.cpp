// Mode setting: the per-adapter translation of the SVGA modes, BIOS and VBE calls, and what
// changes when a mode cannot be set.
#include <vector>

#include "display/adapter.h"
#include "display/screen.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

using ModeSetting = DisplayTest;

// set_mode gives up before it records anything when no adapter is selected, so even plain text
// mode is refused and the state keeps its start values.
TEST_F(ModeSetting, WithoutAnAdapterNothingChanges) {
  const std::size_t calls = pc::video_bios_calls().size();
  EXPECT_FALSE(set_mode(MODE_640X480));
  EXPECT_FALSE(set_mode(MODE_TEXT));
  EXPECT_EQ(graphics_state.mode, 0);
  EXPECT_EQ(graphics_state.screen_width, 0);
  EXPECT_EQ(graphics_state.bank_routine, nullptr);
  // An equal call count shows that the BIOS was not asked at all.
  EXPECT_EQ(pc::video_bios_calls().size(), calls);
}

// set_mode records the request before it knows whether the family has an entry for it. A caller
// must therefore go by the return value, not by graphics_state.mode. The bank count follows from
// the size: 1280 * 1024 = 1310720 bytes, which is 20 banks of 65536.
TEST_F(ModeSetting, AModeTheFamilyLacksFailsYetModeAndGeometryFollowTheRequest) {
  graphics_state.adapter = ADAPTER_ET4000;
  const std::size_t calls = pc::video_bios_calls().size();
  EXPECT_FALSE(set_mode(MODE_1280X1024));
  EXPECT_EQ(graphics_state.mode, MODE_1280X1024);
  EXPECT_EQ(graphics_state.screen_width, 1280);
  EXPECT_EQ(graphics_state.screen_height, 1024);
  EXPECT_EQ(graphics_state.bank_count, 20);
  EXPECT_EQ(graphics_state.bank_routine, bank_et4000);
  EXPECT_EQ(pc::video_bios_calls().size(), calls);  // the display is unchanged
  EXPECT_FALSE(pc::display_mode().graphics);
}

// VESA has an entry for each of the modes 48 to 51, so here the number alone causes the failure.
// 0x100 and 0xFFFF would turn into other modes if the number were cut to 8 bits. The mode is still
// recorded, with no banks behind it.
TEST_F(ModeSetting, NumbersAbove51FailLikeAMissingEntry) {
  graphics_state.adapter = ADAPTER_VESA;
  for (uint16_t mode : {uint16_t{52}, uint16_t{0x100}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(mode);
    const std::size_t calls = pc::video_bios_calls().size();
    EXPECT_FALSE(set_mode(mode));
    EXPECT_EQ(graphics_state.mode, mode);
    EXPECT_EQ(graphics_state.bank_count, 0);
    EXPECT_EQ(pc::video_bios_calls().size(), calls);
  }
}

// The machine stays an ET4000 throughout, yet set_mode succeeds for each family: a chipset mode
// number sent to the BIOS counts as success whether or not the display took it.
TEST_F(ModeSetting, TextModeIsBiosMode3OnEveryAdapter) {
  for (AdapterId adapter = ADAPTER_ET4000; adapter <= ADAPTER_VESA; ++adapter) {
    SCOPED_TRACE(static_cast<int>(adapter));
    graphics_state.adapter = adapter;
    ASSERT_TRUE(set_mode(MODE_640X480));
    EXPECT_TRUE(set_mode(MODE_TEXT));
    // AH 00h with AL 03h, so the VESA adapter too leaves graphics through the plain BIOS call and
    // not through 4F02h.
    EXPECT_EQ(pc::video_bios_calls().back(), 0x0003);
    EXPECT_FALSE(pc::display_mode().graphics);
    EXPECT_EQ(graphics_state.screen_width, 80);
    EXPECT_EQ(graphics_state.screen_height, 25);
  }
}

// One family's row of the mode table, with the machine it is tried on.
struct TranslationCase {
  pc::Chipset chipset;
  AdapterId adapter;
  uint16_t modes[4];  // the BIOS or VBE numbers of 48 to 51, 0 where the family has none
};

// Each pair of family and mode gets a freshly switched-on machine, so a mode left by the previous
// pair cannot satisfy the checks.
TEST(ModeTranslation, EachFamilysSvgaModesReachItsBios) {
  const TranslationCase cases[] = {
      {pc::Chipset::et4000, ADAPTER_ET4000, {0x2E, 0x30, 0x38, 0}},
      {pc::Chipset::et3000, ADAPTER_ET3000, {0x2E, 0x30, 0, 0}},
      {pc::Chipset::cirrus, ADAPTER_CIRRUS, {0x5F, 0x5C, 0x60, 0x6D}},
      {pc::Chipset::paradise, ADAPTER_PARADISE, {0x5F, 0x5C, 0x60, 0}},
      {pc::Chipset::ahead, ADAPTER_AHEAD, {0x61, 0x62, 0x63, 0}},
      {pc::Chipset::trident, ADAPTER_TRIDENT, {0x5D, 0x5E, 0x62, 0}},
      {pc::Chipset::genoa, ADAPTER_GENOA, {0x2E, 0x30, 0x38, 0}},
      {pc::Chipset::poach, ADAPTER_POACH, {0x5D, 0x5E, 0, 0}},
      {pc::Chipset::ati, ADAPTER_ATI, {0x62, 0x63, 0, 0}},
      {pc::Chipset::vga, ADAPTER_VESA, {0x101, 0x103, 0x105, 0x107}},
  };
  const uint16_t widths[4] = {640, 800, 1024, 1280};
  for (const TranslationCase& c : cases) {
    for (uint16_t i = 0; i < 4; ++i) {
      const auto mode = static_cast<uint16_t>(MODE_640X480 + i);
      SCOPED_TRACE(testing::Message() << pc::chipset_name(c.chipset) << " mode " << mode);
      switch_on(profile_of(c.chipset));
      graphics_state.adapter = c.adapter;
      // The table is flat, four entries to a family: Cirrus is family 2, so its mode 50 is entry 2
      // * 4 + 2 = 10, which holds 0x60.
      EXPECT_EQ(svga_mode_table[c.adapter * 4 + i], c.modes[i]);
      const bool served = c.modes[i] != 0;
      EXPECT_EQ(set_mode(mode), served);
      if (!served) {
        // The new machine is still in text mode, which shows that no mode was set.
        EXPECT_FALSE(pc::display_mode().graphics);
        continue;
      }
      EXPECT_TRUE(pc::display_mode().graphics);
      EXPECT_EQ(pc::display_mode().bios_mode, c.modes[i]);
      EXPECT_EQ(pc::display_mode().width, widths[i]);
    }
  }
}

// Unlike a chipset mode set, a VBE one reports failure. The last call being 4F02h shows that the
// request reached the BIOS and was turned down there. The refused mode stays recorded, and the
// next mode can still be set.
TEST_F(ModeSetting, VbeRefusingTheModeFails) {
  pc::Profile profile = profile_of(pc::Chipset::vga);
  profile.vbe_refused_modes = {0x101};
  switch_on(profile);
  graphics_state.adapter = ADAPTER_VESA;
  EXPECT_FALSE(set_mode(MODE_640X480));
  EXPECT_EQ(pc::video_bios_calls().back(), 0x4F02);
  EXPECT_FALSE(pc::display_mode().graphics);
  EXPECT_EQ(graphics_state.mode, MODE_640X480);
  EXPECT_TRUE(set_mode(MODE_800X600));
}

// put_pixel programs the bank only when it differs from the recorded one, so a stale record would
// misplace pixels. The last pixel is at 479 * 640 + 639 = 307199, which is bank 4, offset 45055.
// With 4 still recorded and the adapter at bank 0, the second write would land at address 45055.
TEST_F(ModeSetting, AfterAModeSetTheRecordedBankIsTheAdaptersBank) {
  enter_640x480();
  put_pixel(639, 479, 1);  // bank 4 recorded and selected
  ASSERT_EQ(graphics_state.current_bank, 4);
  ASSERT_TRUE(set_mode(MODE_640X480));  // the BIOS puts the adapter back to bank 0
  EXPECT_EQ(graphics_state.current_bank, pc::write_bank());
  put_pixel(639, 479, 2);
  EXPECT_EQ(screen_byte(479 * 640 + 639), 2);
  EXPECT_EQ(screen_byte(45055), 0);  // not written into bank 0 by mistake
}

// The routines stand in the order of the adapter numbers, ET4000 as 0 to VESA as 9, because the
// loop uses the number as index.
TEST_F(ModeSetting, TheModeSetInstallsTheFamilysBankRoutine) {
  const BankRoutine routines[] = {bank_et4000, bank_et3000, bank_cirrus, bank_paradise, bank_ahead,
                                  bank_trident, bank_genoa, bank_poach, bank_ati, bank_vesa};
  for (AdapterId adapter = ADAPTER_ET4000; adapter <= ADAPTER_VESA; ++adapter) {
    graphics_state.adapter = adapter;
    install_bank_routine();
    EXPECT_EQ(graphics_state.bank_routine, routines[adapter]) << static_cast<int>(adapter);
  }
  // Without an adapter there is nothing to install, and the pointer keeps the routine from the
  // loop's last round instead of becoming null.
  graphics_state.adapter = ADAPTER_NONE;
  install_bank_routine();
  EXPECT_EQ(graphics_state.bank_routine, bank_vesa);  // left as it was
}

}  // namespace
}  // namespace display_test
