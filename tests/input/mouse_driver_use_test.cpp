// Taking the mouse over from the driver and giving it back.
#include "tests/input/mouse_fixture.h"

namespace {

using input_test::MouseTest;

pc::FarPointer our_handler() { return {pc::code_offset(mouse_event_handler), pc::code_selector()}; }

int other_routine_calls = 0;
void other_routine(const pc::Registers&) { ++other_routine_calls; }

TEST(MouseInit, NoDriverMeansNoMouse) {
  pc::Profile profile;
  profile.mouse = false;
  input_test::switch_on(profile);
  graphics_state.adapter = ADAPTER_ET4000;
  ASSERT_TRUE(set_mode(MODE_640X480));
  EXPECT_EQ(mouse_init(), 0);
  EXPECT_EQ(service_flags, 0);
  EXPECT_EQ(mouse_state.initialised, 0);
  pc::mouse_place(10, 10);
  pc::mouse_buttons(MOUSE_LEFT);
  EXPECT_EQ(mouse_state.x, 0);
  EXPECT_EQ(poll_mouse_event(), MOUSE_NOTHING);
}

TEST(MouseInit, TextModeKeepsTheDriversCursor) {
  input_test::switch_on();
  graphics_state.adapter = ADAPTER_ET4000;
  ASSERT_TRUE(set_mode(MODE_TEXT));
  EXPECT_EQ(mouse_init(), 0);
  EXPECT_EQ(service_flags, 0);
  const pc::MouseDriverState driver = pc::mouse_driver_state();
  EXPECT_EQ(driver.event_mask, 0);
  EXPECT_EQ(driver.cursor_level, -1);  // reset, not hidden once more

  // Without the software pointer show and hide work the driver's own cursor.
  show_pointer();
  EXPECT_EQ(pc::mouse_driver_state().cursor_level, 0);
  EXPECT_EQ(pointer_is_visible(), 1);
  hide_pointer();
  EXPECT_EQ(pc::mouse_driver_state().cursor_level, -1);
  EXPECT_EQ(pointer_is_visible(), 0);
}

TEST_F(MouseTest, InitInstallsTheHandlerAndCentresThePointer) {
  EXPECT_EQ(mouse_init(), 1);
  EXPECT_EQ(service_flags, SERVICE_MOUSE);
  EXPECT_EQ(mouse_state.initialised, 1);
  EXPECT_EQ(mouse_state.visible, 0);
  EXPECT_EQ(mouse_state.x, 320);
  EXPECT_EQ(mouse_state.y, 240);

  const pc::MouseDriverState driver = pc::mouse_driver_state();
  EXPECT_EQ(driver.routine_offset, our_handler().offset);
  EXPECT_EQ(driver.routine_selector, our_handler().selector);
  EXPECT_EQ(driver.event_mask, 0x1F);
  EXPECT_EQ(driver.cursor_level, -2);  // hidden after the reset
  EXPECT_EQ(driver.min_x, 0);
  EXPECT_EQ(driver.max_x, 8 * 639);
  EXPECT_EQ(driver.min_y, 0);
  EXPECT_EQ(driver.max_y, 8 * 479);
  EXPECT_EQ(driver.x, 8 * 320);
  EXPECT_EQ(driver.y, 8 * 240);
  EXPECT_EQ(input_test::differing_pixels(input_test::screen_copy(), background), 0);  // nothing drawn yet
}

TEST_F(MouseTest, HandlerFollowsTheDriverInWholePixelsAndClampsAtTheRange) {
  ASSERT_EQ(mouse_init(), 1);
  pc::mouse_motion(5, -3);
  EXPECT_EQ(mouse_state.x, 325);
  EXPECT_EQ(mouse_state.y, 237);
  pc::mouse_place(2000, -50);
  EXPECT_EQ(mouse_state.x, 639);
  EXPECT_EQ(mouse_state.y, 0);
  pc::mouse_buttons(MOUSE_LEFT | MOUSE_RIGHT);
  EXPECT_EQ(mouse_state.buttons, 3);

  // A narrower range takes the driver's position in at once (to 200, 50); the next movement
  // starts from there.
  set_pointer_range(100, 50, 200, 60);
  pc::mouse_motion(-1, 1);
  EXPECT_EQ(mouse_state.x, 199);
  EXPECT_EQ(mouse_state.y, 51);
}

TEST_F(MouseTest, SecondInitOnlyCentresAgain) {
  ASSERT_EQ(mouse_init(), 1);
  const pc::FarPointer saved = mouse_state.saved_handler;
  set_pointer_position(10, 20);
  const int resets_before = pc::mouse_driver_state().cursor_level;
  EXPECT_EQ(mouse_init(), 1);
  EXPECT_EQ(mouse_state.x, 320);
  EXPECT_EQ(mouse_state.y, 240);
  EXPECT_EQ(pc::mouse_driver_x(), 8 * 320);
  EXPECT_EQ(mouse_state.saved_handler, saved);  // not our own handler
  EXPECT_EQ(pc::mouse_driver_state().cursor_level, resets_before);
}

TEST_F(MouseTest, ShutdownGivesBackTheRoutineAndTheSensitivity) {
  // What the driver held before the program: another routine and a sensitivity of its own.
  {
    pc::Registers regs;
    pc::SegmentRegisters sregs;
    regs.eax = 0x0C;
    regs.ecx = 0x7F;
    regs.edx = pc::code_offset(other_routine);
    sregs.es = pc::code_selector();
    pc::int86x(0x33, regs, sregs);
    set_mouse_sensitivity({30, 40, 60});
  }
  ASSERT_EQ(mouse_init(), 1);
  // The reset of mouse_init disabled that routine (mask 0); that is what comes back.
  EXPECT_EQ(mouse_state.saved_handler, (pc::FarPointer{pc::code_offset(other_routine), pc::code_selector()}));
  EXPECT_EQ(mouse_state.saved_event_mask, 0);
  EXPECT_EQ(mouse_state.saved_sensitivity.horizontal, 30);
  EXPECT_EQ(mouse_state.saved_sensitivity.vertical, 40);
  EXPECT_EQ(mouse_state.saved_sensitivity.double_speed, 60);

  set_mouse_sensitivity({80, 90, 100});
  MouseSensitivity now{};
  get_mouse_sensitivity(now);
  EXPECT_EQ(now.horizontal, 80);
  show_pointer();
  pc::mouse_place(100, 100);

  mouse_shutdown();
  EXPECT_EQ(service_flags, 0);
  EXPECT_EQ(mouse_state.initialised, 0);
  EXPECT_EQ(mouse_state.visible, 0);
  EXPECT_EQ(input_test::differing_pixels(input_test::screen_copy(), background), 0);
  const pc::MouseDriverState driver = pc::mouse_driver_state();
  EXPECT_EQ(driver.routine_offset, pc::code_offset(other_routine));
  EXPECT_EQ(driver.routine_selector, pc::code_selector());
  EXPECT_EQ(driver.event_mask, 0);
  EXPECT_EQ(driver.horizontal_speed, 30);
  EXPECT_EQ(driver.vertical_speed, 40);
  EXPECT_EQ(driver.double_speed, 60);
  EXPECT_LT(driver.cursor_level, 0);  // the driver's cursor stays hidden

  // MouseState no longer follows the mouse.
  pc::mouse_place(10, 10);
  pc::mouse_buttons(MOUSE_LEFT);
  EXPECT_EQ(mouse_state.x, 100);
  EXPECT_EQ(mouse_state.buttons, 0);
  EXPECT_EQ(other_routine_calls, 0);
}

TEST_F(MouseTest, ShutdownWithoutInitDoesNothing) {
  set_mouse_sensitivity({30, 40, 60});
  mouse_shutdown();
  EXPECT_EQ(pc::mouse_driver_state().horizontal_speed, 30);
  EXPECT_EQ(pc::mouse_driver_state().routine_offset, 0u);
}

TEST_F(MouseTest, DriverStepsAreEighthsOfAPixel) {
  ASSERT_EQ(mouse_init(), 1);
  // At a fifth of the normal speed a mickey moves the driver 1.6 units; the pointer moves only
  // when five of them have made up one pixel.
  set_mouse_sensitivity({10, 10, 50});
  for (int i = 0; i < 4; ++i) pc::mouse_motion(1, 0);
  EXPECT_EQ(mouse_state.x, 320);
  pc::mouse_motion(1, 0);
  EXPECT_EQ(pc::mouse_driver_x(), 8 * 320 + 8);
  EXPECT_EQ(mouse_state.x, 321);
}

}  // namespace
