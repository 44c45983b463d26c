// The frame of a run: shut_down undoing exactly the services recorded in service_flags, the DOS
// buffer given back with the VESA adapter only, and a run without a usable display mode.
#include "tests/app/demo_fixture.h"

namespace demo_test {
namespace {

class ShutDown : public ::testing::Test {
 protected:
  void SetUp() override { switch_on(); }
  void TearDown() override { free_dos_buffer(); }

  // Everything the demonstration puts in place, in 640 x 480.
  static void install_every_service() {
    save_start_palette();
    detect_adapter();
    ASSERT_TRUE(enter_svga_640x480());
    init_font_registry();
    ASSERT_EQ(mouse_init(), 1);
    install_tick_counter();
    ASSERT_EQ(service_flags, SERVICE_KEYBOARD | SERVICE_MOUSE | SERVICE_PALETTE_SAVED | SERVICE_TICKS | SERVICE_FONTS);
    Palette grey;
    std::memset(grey.bytes, 40, sizeof grey.bytes);
    write_palette(grey);
  }
};

TEST_F(ShutDown, UndoesEveryServiceInForce) {
  install_every_service();
  ASSERT_FALSE(pc::vectors_as_at_power_on());
  shut_down();
  EXPECT_EQ(service_flags, 0);
  EXPECT_TRUE(pc::vectors_as_at_power_on()) << "keyboard, timer and the mouse driver's routine";
  EXPECT_TRUE(dac_is(start_palette));
  EXPECT_EQ(std::memcmp(start_palette.bytes, pc::power_on_dac(), 768), 0);
  EXPECT_EQ(mouse_state.initialised, 0);
}

// With the bits cleared, nothing is taken away: the vectors stay replaced and the DAC keeps its
// colours.
TEST_F(ShutDown, LeavesAloneWhatServiceFlagsDoesNotRecord) {
  install_every_service();
  const Bytes dac(pc::dac(), pc::dac() + 768);
  service_flags = 0;
  shut_down();
  EXPECT_FALSE(pc::vectors_as_at_power_on());
  EXPECT_EQ(Bytes(pc::dac(), pc::dac() + 768), dac);
  EXPECT_EQ(service_flags, 0);
  // Put back by hand for the next test's machine.
  service_flags = SERVICE_KEYBOARD | SERVICE_MOUSE | SERVICE_TICKS | SERVICE_FONTS;
  shut_down();
  EXPECT_TRUE(pc::vectors_as_at_power_on());
}

TEST_F(ShutDown, GivesBackTheDosBufferExactlyWithTheVesaAdapter) {
  struct Case {
    AdapterId adapter;
    uint16_t mode;
    bool freed;
  };
  for (const Case c : {Case{ADAPTER_VESA, MODE_640X480, true}, {ADAPTER_VESA, MODE_TEXT, true},
                       {ADAPTER_ET4000, MODE_640X480, false}, {ADAPTER_NONE, MODE_TEXT, false}}) {
    switch_on();
    ASSERT_TRUE(alloc_dos_buffer(32));
    ASSERT_EQ(pc::dos_blocks().size(), 1u);
    graphics_state.adapter = c.adapter;
    graphics_state.mode = c.mode;
    shut_down();
    EXPECT_EQ(pc::dos_blocks().empty(), c.freed) << "adapter " << int{c.adapter} << ", mode " << c.mode;
    free_dos_buffer();
  }
}

// A machine whose adapter offers no 640 x 480 x 256 mode at all: the start palette is written
// back, nothing is printed, and the run reports that it stopped.
TEST_F(ShutDown, NoUsableDisplayModeEndsTheRunAtOnce) {
  pc::Profile profile;
  profile.chipset = pc::Chipset::vga;
  profile.vbe = false;
  switch_on(profile);
  EXPECT_EQ(app_main(), 1);
  EXPECT_EQ(pc::stdout_text(), "");
  EXPECT_EQ(service_flags, 0);
  EXPECT_EQ(std::memcmp(pc::dac(), pc::power_on_dac(), 768), 0);
  EXPECT_TRUE(pc::vectors_as_at_power_on());
  EXPECT_EQ(pc::live_allocations(), 0u);
}

}  // namespace
}  // namespace demo_test
