// The tick counter on vector 1Ch and the time base.
#include <cstdint>

#include "tests/input/input_fixture.h"

namespace {

using input_test::InputTest;
using input_test::wait_ms;

// One timer tick: 65536 / 1193182 s.
constexpr uint64_t TICK_NS = 54'925'494;

struct Interval {
  uint32_t start, end;
  double seconds;
};

TEST(SecondsBetween, CountsForwardAtNinetyNineUnitsASecond) {
  // This test has no fixture, so it sets the global rate that seconds_between works with.
  clock_rate = 99.0f;
  const Interval cases[] = {
      {5, 5, 0.0},
      {0xFFFFFFF6u, 10, 20 / 99.0},  // the reading wrapped past 2^32
      {100, 199, 1.0},
      {0, 0xFFFFFFFFu, 4294967295.0 / 99.0},
  };
  // The wrapped case needs an unsigned 32-bit difference: FFFFFFF6h lies 10 below 2^32, so getting
  // from there to 10 takes 20 units.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(seconds_between(c.start, c.end), c.seconds) << c.start << " to " << c.end;
  }
}

// The comparisons are strict, so a single unit decides: 30 / 99 = 0.303 passes 0.3 and 29 / 99 =
// 0.293 does not; 20 / 99 = 0.202 passes 0.2 and 19 / 99 = 0.192 does not.
TEST(SecondsBetween, ThresholdsOfTheKeyRepeatAndTheCaret) {
  clock_rate = 99.0f;
  EXPECT_GT(seconds_between(1000, 1030), 0.3);
  EXPECT_FALSE(seconds_between(1000, 1029) > 0.3);
  EXPECT_GT(seconds_between(1000, 1020), 0.2);
  EXPECT_FALSE(seconds_between(1000, 1019) > 0.2);
}

TEST_F(InputTest, TickCounterRisesOncePerTickAndStopsWhenRemoved) {
  const pc::FarPointer bios_vector = pc::get_protected_vector(0x1C);
  // A leftover count, so that the zero below shows that installing clears it.
  tick_counter = 77;
  install_tick_counter();
  EXPECT_EQ(tick_counter, 0u);
  EXPECT_EQ(service_flags, SERVICE_TICKS);
  EXPECT_EQ(pc::get_protected_vector(0x1C).selector, pc::code_selector());

  // Ten and a half periods hold ten or eleven ticks, depending on the timer's phase at the start;
  // one more period then adds exactly one.
  pc::advance_ns(10 * TICK_NS + TICK_NS / 2);
  const uint32_t after_ten = tick_counter;
  EXPECT_GE(after_ten, 10u);
  EXPECT_LE(after_ten, 11u);
  pc::advance_ns(TICK_NS);
  EXPECT_EQ(tick_counter, after_ten + 1);

  remove_tick_counter();
  EXPECT_EQ(service_flags, 0);
  EXPECT_EQ(pc::get_protected_vector(0x1C), bios_vector);
  pc::advance_ns(20 * TICK_NS);
  EXPECT_EQ(tick_counter, after_ten + 1);  // keeps its value
}

TEST_F(InputTest, TickCounterInstallTwiceAndRemoveWithoutInstallDoNothing) {
  const pc::FarPointer bios_vector = pc::get_protected_vector(0x1C);
  remove_tick_counter();
  EXPECT_EQ(pc::get_protected_vector(0x1C), bios_vector);
  EXPECT_EQ(service_flags, 0);

  install_tick_counter();
  pc::advance_ns(3 * TICK_NS);
  const uint32_t counted = tick_counter;
  install_tick_counter();  // must neither clear the count nor save its own routine as the old one
  EXPECT_EQ(tick_counter, counted);
  // Had the second install saved its own routine, this would put that routine back and the vector
  // would not match.
  remove_tick_counter();
  EXPECT_EQ(pc::get_protected_vector(0x1C), bios_vector);
}

TEST_F(InputTest, CalibrationMeasuresTheClockOverOneSecond) {
  EXPECT_EQ(clock_rate, 99.0f);
  calibrate_clock_rate();
  EXPECT_EQ(clock_rate, 100.0f);  // the emulated clock gives exact hundredths
  EXPECT_DOUBLE_EQ(seconds_between(0, 30), 0.3);
}

TEST_F(InputTest, ClockReadingIsTheRuntimeClock) {
  // 1234 ms is 123.4 hundredths, and the reading counts whole ones.
  wait_ms(1234);
  EXPECT_EQ(clock_reading(), 123u);
}

}  // namespace
