// poll_mouse_event: the button mask that the driver reports, turned into press, hold and release
// events, driven through the driver's event calls.
#include <string>
#include <vector>

#include "tests/input/mouse_fixture.h"

namespace {

// Set the buttons, move the mouse by a pixel, or poll and expect an event code.
struct Step {
  enum Kind { buttons, move, poll } kind;
  int value;
};
Step B(int mask) { return {Step::buttons, mask}; }
Step M() { return {Step::move, 0}; }
Step Q(int expected) { return {Step::poll, expected}; }

struct EventCase {
  std::string name;
  std::vector<Step> steps;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class MouseEvents : public input_test::MouseTest, public ::testing::WithParamInterface<EventCase> {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    ASSERT_EQ(mouse_init(), 1);
  }
};

TEST_P(MouseEvents, Sequence) {
  int poll_number = 0;
  int direction = 1;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::buttons: pc::mouse_buttons(static_cast<uint8_t>(step.value)); break;
      case Step::move:
        pc::mouse_motion(direction, 0);
        direction = -direction;
        break;
      case Step::poll:
        ++poll_number;
        EXPECT_EQ(poll_mouse_event(), step.value) << "poll " << poll_number;
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MouseEvents,
    ::testing::Values(
        EventCase{"NoButton", {Q(0), Q(0)}},
        EventCase{"LeftClick", {B(1), Q(1), Q(4), Q(4), B(0), Q(7), Q(0)}},
        EventCase{"RightClick", {B(2), Q(2), Q(5), Q(5), B(0), Q(8), Q(0)}},
        EventCase{"BothPressedTogether", {B(3), Q(3), Q(6), B(0), Q(9), Q(0)}},
        EventCase{"RightAddedToLeftThenBothReleased", {B(1), Q(1), Q(4), B(3), Q(7), Q(3), Q(6), B(0), Q(9), Q(0)}},
        EventCase{"ReleaseAndPressBetweenPollsUnseen", {B(1), Q(1), B(0), B(1), Q(4)}},
        EventCase{"PressRightAfterAReleaseCode", {B(1), Q(1), B(0), Q(7), B(2), Q(2), Q(5)}},
        // The driver calls the handler for the middle button only when a movement follows.
        EventCase{"MiddleAloneAlternatesHoldAndRelease", {B(4), Q(0), M(), Q(4), Q(7), Q(4), Q(7)}},
        EventCase{"AllThreeReportReleaseAtEveryPoll", {B(3), M(), B(7), M(), Q(7), Q(7), Q(7)}}),
    [](const auto& case_info) { return case_info.param.name; });

TEST(MouseEventsWithoutMouse, NothingEverHappens) {
  pc::Profile profile;
  profile.mouse = false;
  input_test::switch_on(profile);
  EXPECT_EQ(mouse_init(), 0);
  pc::mouse_buttons(1);
  EXPECT_EQ(poll_mouse_event(), 0);
  EXPECT_EQ(poll_mouse_event(), 0);
}

}  // namespace
