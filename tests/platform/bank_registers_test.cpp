// The adapter models' bank registers as the system's bank routines program them: each routine
// moves the window on its own chipset, keeps the register bits that are not its own, and fails
// the display self-test on a chipset whose register it does not know.
#include <gtest/gtest.h>

#include <vector>

#include "display/adapter.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/display/display_fixture.h"

namespace {

using display_test::profile_of;
using display_test::switch_on;

struct Family {
  pc::Chipset chipset;
  AdapterId adapter;
  uint32_t banks_reached;  // how many banks the routine's register field can select
};

constexpr Family families[] = {
    {pc::Chipset::et4000, ADAPTER_ET4000, 16}, {pc::Chipset::et3000, ADAPTER_ET3000, 8},
    {pc::Chipset::cirrus, ADAPTER_CIRRUS, 16}, {pc::Chipset::paradise, ADAPTER_PARADISE, 8},
    {pc::Chipset::ahead, ADAPTER_AHEAD, 16},   {pc::Chipset::trident, ADAPTER_TRIDENT, 16},
    {pc::Chipset::genoa, ADAPTER_GENOA, 8},    {pc::Chipset::poach, ADAPTER_POACH, 8},
    {pc::Chipset::ati, ADAPTER_ATI, 8},        {pc::Chipset::vga, ADAPTER_VESA, 32},
};

void enter_640x480(AdapterId adapter) {
  graphics_state.adapter = adapter;
  ASSERT_TRUE(set_mode(MODE_640X480));
  ASSERT_TRUE(pc::display_mode().graphics);
}

TEST(BankRegisters, EachRoutineSelectsEveryBankItsRegisterReachesOnItsOwnChipset) {
  for (const Family& f : families) {
    SCOPED_TRACE(pc::chipset_name(f.chipset));
    switch_on(profile_of(f.chipset));
    enter_640x480(f.adapter);
    // Walk the banks downwards so that no bank is reached by staying where the last one was.
    for (uint32_t b = f.banks_reached; b-- > 0;) {
      SCOPED_TRACE(b);
      select_bank(static_cast<uint8_t>(b));
      EXPECT_EQ(pc::write_bank(), b);
      EXPECT_EQ(pc::read_bank(), b);
      pc::window_poke(100, static_cast<uint8_t>(0x40 + b));
      EXPECT_EQ(pc::video_memory()[b * 65536 + 100], 0x40 + b);
      EXPECT_EQ(pc::window_peek(100), 0x40 + b);
    }
  }
}

struct KeptBits {
  pc::Chipset chipset;
  AdapterId adapter;
  uint16_t index_port;  // 0: the register is addressed directly at data_port
  uint8_t index;
  uint16_t data_port;
  uint8_t preset;
  uint8_t kept_mask;
};

TEST(BankRegisters, RoutinesThatReadTheRegisterFirstKeepTheBitsThatAreNotTheBanks) {
  const KeptBits cases[] = {
      {pc::Chipset::et3000, ADAPTER_ET3000, 0, 0, 0x3CD, 0x40, 0xC0},
      {pc::Chipset::genoa, ADAPTER_GENOA, 0x3C4, 0x06, 0x3C5, 0xC0, 0xC0},
      {pc::Chipset::poach, ADAPTER_POACH, 0x3C4, 0x0E, 0x3C5, 0xA2, 0xF0},
      {pc::Chipset::ati, ADAPTER_ATI, 0x1CE, 0xB2, 0x1CF, 0xE1, 0xE1},
  };
  for (const KeptBits& c : cases) {
    SCOPED_TRACE(pc::chipset_name(c.chipset));
    switch_on(profile_of(c.chipset));
    enter_640x480(c.adapter);
    if (c.index_port != 0) pc::outportb(c.index_port, c.index);
    pc::outportb(c.data_port, c.preset);
    select_bank(3);
    EXPECT_EQ(pc::write_bank(), 3u);
    if (c.index_port != 0) pc::outportb(c.index_port, c.index);
    EXPECT_EQ(pc::inportb(c.data_port) & c.kept_mask, c.preset & c.kept_mask);
  }
}

// Routines that program the same register the same way work on each other's chipsets, as the
// real parts do: the Trident and POACH routines both ways, the Paradise routine on the Cirrus
// card (which has no lock at 0Fh to open); but the Cirrus routine leaves the Paradise card's PR
// registers locked. Every other pairing fails the self-test.
bool works_alike(AdapterId routine, AdapterId chip) {
  const auto is = [&](AdapterId r, AdapterId c) { return routine == r && chip == c; };
  return routine == chip || is(ADAPTER_PARADISE, ADAPTER_CIRRUS) || is(ADAPTER_TRIDENT, ADAPTER_POACH) ||
         is(ADAPTER_POACH, ADAPTER_TRIDENT);
}

TEST(BankRegisters, ARoutineOfAnotherFamilyFailsTheSelfTest) {
  for (const Family& chip : families) {
    if (chip.chipset == pc::Chipset::vga) continue;
    for (const Family& routine : families) {
      if (routine.adapter == ADAPTER_VESA) continue;
      SCOPED_TRACE(testing::Message() << pc::chipset_name(routine.chipset) << " routine on "
                                      << pc::chipset_name(chip.chipset));
      switch_on(profile_of(chip.chipset, false));
      graphics_state.adapter = routine.adapter;
      set_mode(MODE_640X480);
      EXPECT_EQ(run_display_self_test(), works_alike(routine.adapter, chip.adapter));
    }
  }
}

// The VESA routine gives the bank number as the window position, so it works where the BIOS's
// windows move in 64 KB steps; the Cirrus and Paradise BIOSes count 4 KB granules, and there the
// self-test finds it out (and the start-up goes on to the family's own routine).
TEST(BankRegisters, VbeWindowControlWorksWhereTheWindowMovesIn64KbSteps) {
  for (const Family& chip : families) {
    SCOPED_TRACE(pc::chipset_name(chip.chipset));
    switch_on(profile_of(chip.chipset, true));
    graphics_state.adapter = ADAPTER_VESA;
    ASSERT_TRUE(set_mode(MODE_640X480));
    const bool granules_of_4kb = chip.chipset == pc::Chipset::cirrus || chip.chipset == pc::Chipset::paradise;
    EXPECT_EQ(run_display_self_test(), !granules_of_4kb);
  }
}

TEST(BankRegisters, OutsideGraphicsModesTheWindowDecodesNothing) {
  switch_on(profile_of(pc::Chipset::et4000));
  graphics_state.adapter = ADAPTER_ET4000;
  apply_mode_geometry(MODE_640X480);
  install_bank_routine();  // the geometry and the routine, but the display is still in text mode
  select_bank(1);
  put_pixel(0, 0, 1);
  select_bank(1);
  EXPECT_EQ(get_pixel(0, 0), 0xFF);
  EXPECT_FALSE(run_display_self_test());
}

}  // namespace
