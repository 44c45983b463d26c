// The keyboard handler on vector 09h and the key poll.
#include <string>
#include <vector>

#include "tests/input/input_fixture.h"

namespace {

using input_test::press;
using input_test::release;
using input_test::wait_ms;

class Keyboard : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    install_keyboard();
  }
};

TEST_F(Keyboard, HandlerKeepsTheTableOfHeldKeys) {
  press(30);
  press(44);
  EXPECT_EQ(key_state_table[30], 1);
  EXPECT_EQ(key_state_table[44], 1);
  release(30);
  EXPECT_EQ(key_state_table[30], 0);
  EXPECT_EQ(key_state_table[44], 1);
}

TEST_F(Keyboard, HandlerAcknowledgesEveryByte) {
  // The controller presents a byte only after the previous one's end of interrupt: a burst gets
  // through only if the handler sends it each time.
  for (int scan : {16, 17, 18, 19, 20}) press(static_cast<uint8_t>(scan));
  EXPECT_TRUE(pc::keyboard_idle());
  for (int scan : {16, 17, 18, 19, 20}) EXPECT_EQ(key_state_table[scan], 1) << scan;
  EXPECT_EQ(pc::inportb(0x61) & 0x80, 0x80);  // set by the handler and left set
}

TEST_F(Keyboard, PrefixBytesClearTheirEntriesAndExtendedKeysMarkTheirBaseKey) {
  key_state_table[0x60] = 1;
  key_state_table[0x61] = 1;
  press(0xE0);
  press(0x48);  // cursor up
  EXPECT_EQ(key_state_table[0x60], 0);
  EXPECT_EQ(key_state_table[0x61], 1);
  EXPECT_EQ(key_state_table[0x48], 1);  // the keypad 8 entry
  press(0xE1);
  EXPECT_EQ(key_state_table[0x61], 0);
  press(0xE0);
  press(0x1C);  // keypad Enter
  EXPECT_EQ(key_state_table[KEY_ENTER], 1);
}

TEST_F(Keyboard, InstallTwiceAndRemoveWithoutInstallChangeNothing) {
  const pc::FarPointer ours = pc::get_protected_vector(0x09);
  press(30);
  install_keyboard();  // neither clears the table nor saves its own routine as the old one
  EXPECT_EQ(key_state_table[30], 1);
  EXPECT_EQ(pc::get_protected_vector(0x09), ours);

  remove_keyboard();
  EXPECT_EQ(service_flags, 0);
  const pc::FarPointer bios = pc::get_protected_vector(0x09);
  EXPECT_NE(bios, ours);
  remove_keyboard();
  EXPECT_EQ(pc::get_protected_vector(0x09), bios);

  // Back with the BIOS: the table keeps its last contents and sees no more keys.
  press(31);
  EXPECT_TRUE(pc::keyboard_idle());
  EXPECT_EQ(key_state_table[30], 1);
  EXPECT_EQ(key_state_table[31], 0);
}

TEST(KeyboardVector, InstallSavesAndRemoveRestoresTheVector) {
  input_test::switch_on();
  const pc::FarPointer bios = pc::get_protected_vector(0x09);
  key_state_table[5] = 1;
  install_keyboard();
  EXPECT_EQ(key_state_table[5], 0);  // cleared on installation
  EXPECT_EQ(saved_keyboard_vector, bios);
  EXPECT_EQ(pc::get_protected_vector(0x09), (pc::FarPointer{pc::code_offset(keyboard_interrupt), pc::code_selector()}));
  EXPECT_EQ(service_flags, SERVICE_KEYBOARD);
  remove_keyboard();
  EXPECT_EQ(pc::get_protected_vector(0x09), bios);
}

TEST(KeyboardVector, PollWithoutTheHandlerReturnsNothing) {
  input_test::switch_on();
  press(30);  // the BIOS takes it
  EXPECT_EQ(poll_key(), 0);
  wait_ms(500);
  EXPECT_EQ(poll_key(), 0);
}

// A poll script: press or release a key, let time pass, or poll and expect a key code.
struct Step {
  enum Kind { press_key, release_key, wait, poll } kind;
  int value;
};
Step P(int scan) { return {Step::press_key, scan}; }
Step R(int scan) { return {Step::release_key, scan}; }
Step W(int ms) { return {Step::wait, ms}; }
Step Q(int expected) { return {Step::poll, expected}; }

struct PollCase {
  std::string name;
  std::vector<Step> steps;
};
void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class PollKey : public Keyboard, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollKey, Reports) {
  int poll_number = 0;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::press_key: press(static_cast<uint8_t>(step.value)); break;
      case Step::release_key: release(static_cast<uint8_t>(step.value)); break;
      case Step::wait: wait_ms(static_cast<uint64_t>(step.value)); break;
      case Step::poll:
        ++poll_number;
        EXPECT_EQ(poll_key(), step.value) << "poll " << poll_number;
        break;
    }
  }
}

// Waits are in hundredths of the clock: 300 ms are 30 units, 30 / 99 s, more than 0.3 s.
INSTANTIATE_TEST_SUITE_P(
    Table, PollKey,
    ::testing::Values(
        PollCase{"NothingHeld", {Q(0), W(500), Q(0), Q(0)}},
        PollCase{"NewKeyAtOnceRepeatOnlyAfterMoreThanThreeTenths",
                 {P(30), Q(30), Q(0), W(290), Q(0), W(10), Q(30), W(100), Q(0), W(200), Q(30)}},
        PollCase{"ReleaseReArmsTheKey", {P(30), Q(30), R(30), Q(0), P(30), Q(30)}},
        PollCase{"LeftShiftAloneRepeatsLikeAnyKey", {P(42), Q(42), W(100), Q(0), W(200), Q(42)}},
        PollCase{"ShiftFirstThenA", {P(42), Q(42), P(30), Q(158)}},
        PollCase{"ShiftAndAPressedTogetherInEitherOrder", {P(42), P(30), Q(158), R(42), R(30), Q(0), P(30), P(42), Q(158)}},
        PollCase{"ShiftAddedToAHeldKeyWaitsForTheInterval", {P(30), Q(30), P(42), Q(0), W(300), Q(158)}},
        PollCase{"ShiftReleasedFromAHeldKeyWaitsForTheInterval", {P(42), P(30), Q(158), R(42), Q(0), W(300), Q(30)}},
        PollCase{"RightShiftIsNoModifier", {P(54), P(30), Q(0)}},
        PollCase{"LeftAndRightShift", {P(42), P(54), Q(182)}},
        PollCase{"TwoKeysWithoutShift", {P(30), P(31), Q(0)}},
        PollCase{"ThirdKeyIgnoredShiftWithTwoKeys", {P(42), P(30), P(31), Q(0)}},
        PollCase{"ThirdKeyIgnoredShiftLowest", {P(45), P(44), P(42), Q(172)}},
        PollCase{"ExtendedCursorKeySetsTheKeypadEntry", {P(0xE0), P(0x48), Q(0x48)}},
        PollCase{"EscapeOpensTheDialogOnce", {P(1), Q(1), Q(0), R(1), Q(0)}}),
    [](const auto& case_info) { return case_info.param.name; });

TEST_F(Keyboard, ExactlyThreeTenthsIsNotEnough) {
  clock_rate = 100.0f;  // 30 units are then exactly 0.3 s
  press(30);
  EXPECT_EQ(poll_key(), 30);
  wait_ms(300);
  EXPECT_EQ(poll_key(), 0);
  wait_ms(10);
  EXPECT_EQ(poll_key(), 30);
}

TEST_F(Keyboard, IdlePollsStillStoreTheTime) {
  // With nothing held the poll time is stored once more than 0.3 s have passed, so a key pressed
  // then is still new.
  wait_ms(1000);
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(key_poll_state.last_report_time, 100u);
  wait_ms(100);
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(key_poll_state.last_report_time, 100u);
}

}  // namespace
