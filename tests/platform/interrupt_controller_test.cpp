// The 8259 interrupt controller: one request held per line, lines in service until their end of
// interrupt, priorities, the mask register, and the real-time clock after a host stall.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

int ticks_seen = 0;
void count_tick() { ++ticks_seen; }

int keys_seen = 0;
bool acknowledge = true;
void take_key() {
  pc::inportb(0x60);
  ++keys_seen;
  if (acknowledge) pc::outportb(0x20, 0x20);
}

int mouse_events_seen = 0;
void take_mouse_event(const pc::Registers&) { ++mouse_events_seen; }

class InterruptController : public ::testing::Test {
 protected:
  void SetUp() override { switch_on(pc::Profile{}); }

  void switch_on(const pc::Profile& profile) {
    pc::set_frame_hook(nullptr);
    pc::power_on(profile);
    ticks_seen = keys_seen = mouse_events_seen = 0;
    acknowledge = true;
    pc::set_protected_vector(0x1C, {pc::code_offset(count_tick), pc::code_selector()});
    pc::set_protected_vector(0x09, {pc::code_offset(take_key), pc::code_selector()});
    pc::Registers regs;
    pc::SegmentRegisters sregs;
    regs.eax = 0x0C;
    regs.ecx = 0x1F;
    regs.edx = pc::code_offset(take_mouse_event);
    sregs.es = pc::code_selector();
    pc::int86x(0x33, regs, sregs);
  }

  static uint8_t read_register(uint8_t ocw3) {
    pc::outportb(0x20, ocw3);
    return pc::inportb(0x20);
  }
};

TEST_F(InterruptController, ALineInServiceHoldsItselfAndLowerLinesButNotHigherOnes) {
  acknowledge = false;
  pc::keyboard_byte(0x1E);
  pc::keyboard_byte(0x9E);
  pc::mouse_buttons(1);
  pc::advance_ns(200'000'000);
  EXPECT_EQ(keys_seen, 1);          // the second byte waits for the end of interrupt
  EXPECT_EQ(mouse_events_seen, 0);  // so does the mouse, of lower priority
  EXPECT_EQ(ticks_seen, 3);         // the timer, of higher priority, goes on
  EXPECT_EQ(read_register(0x0B), 0x02);  // ISR: the keyboard's line in service
  EXPECT_EQ(read_register(0x0A), 0x12);  // IRR: keyboard and mouse requests waiting
  acknowledge = true;
  pc::outportb(0x20, 0x20);
  EXPECT_EQ(keys_seen, 2);
  EXPECT_EQ(mouse_events_seen, 1);
  EXPECT_EQ(read_register(0x0B), 0x00);
}

TEST_F(InterruptController, ASpecificEndOfInterruptFreesItsOwnLine) {
  acknowledge = false;
  pc::keyboard_byte(0x1E);
  pc::keyboard_byte(0x9E);
  pc::outportb(0x20, 0x60);  // specific EOI for line 0: the keyboard stays in service
  EXPECT_EQ(keys_seen, 1);
  pc::outportb(0x20, 0x61);
  EXPECT_EQ(keys_seen, 2);
}

TEST_F(InterruptController, AMaskedLineKeepsOneRequestUntilUnmasked) {
  pc::outportb(0x21, 0x01);
  EXPECT_EQ(pc::inportb(0x21), 0x01);
  pc::advance_ns(1'000'000'000);
  EXPECT_EQ(ticks_seen, 0);
  pc::keyboard_byte(0x1E);
  EXPECT_EQ(keys_seen, 1);  // the other lines go on
  pc::outportb(0x21, 0x00);
  EXPECT_EQ(ticks_seen, 1);
}

TEST_F(InterruptController, KeyBytesArrivingWithInterruptsDisabledAllArriveInOrderAfterwards) {
  // The keyboard holds what it could not send yet; only the timer's requests are lost.
  pc::disable();
  for (int byte : {0x1E, 0x9E, 0x30, 0xB0}) pc::keyboard_byte(static_cast<uint8_t>(byte));
  pc::advance_ns(1'000'000'000);
  EXPECT_EQ(keys_seen, 0);
  pc::enable();
  EXPECT_EQ(keys_seen, 4);
  EXPECT_EQ(ticks_seen, 1);
  EXPECT_TRUE(pc::keyboard_idle());
}

TEST_F(InterruptController, AfterAHostStallTheRealTimeClockSkipsAheadWithOneTickPending) {
  pc::Profile profile;
  profile.real_time = true;
  switch_on(profile);
  int frames = 0;
  pc::set_frame_hook([&] { ++frames; });
  pc::disable();
  pc::advance_ns(1'000'000);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the host stalls
  pc::advance_ns(1000);
  EXPECT_GE(pc::now_ns(), 600'000'000u);  // the emulated clock is at the host's again
  EXPECT_LE(frames, 2);                   // not the 36 frames it missed
  pc::enable();
  EXPECT_EQ(ticks_seen, 1);  // not 10
  pc::set_frame_hook(nullptr);
}

}  // namespace
