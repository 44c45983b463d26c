// The emulated PC's core: timer ticks, frames and retrace, interrupt delivery rules, the keyboard
// controller's one-byte-at-a-time presentation, DPMI memory blocks and real-mode calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

int ticks_seen = 0;
void count_tick() { ++ticks_seen; }

// A timer routine that reports work and reads the clock, as the program's own calls do.
int yields_seen = 0;
int yields_seen_in_routine = 0;
void report_work_in_tick() {
  ++ticks_seen;
  const int before = yields_seen;
  pc::cpu_work(pc::Work::masked_pixels, 1);
  pc::clock_hundredths();
  yields_seen_in_routine += yields_seen - before;
}

std::vector<uint8_t> bytes_seen;
bool acknowledge = true;
void take_key() {
  bytes_seen.push_back(pc::inportb(0x60));
  if (acknowledge) pc::outportb(0x20, 0x20);
}

class MachineCore : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::power_on(pc::Profile{});
    ticks_seen = 0;
    bytes_seen.clear();
    acknowledge = true;
  }
};

TEST_F(MachineCore, TimerTicksReachVector1CAtAbout18Point2Hertz) {
  pc::set_protected_vector(0x1C, {pc::code_offset(count_tick), pc::code_selector()});
  pc::advance_ns(10'000'000'000ull);
  // 10 s * 1193182 / 65536 = 182.06 ticks.
  EXPECT_EQ(ticks_seen, 182);
  // The BIOS counts every tick in its data area as well.
  uint32_t bios_ticks;
  std::memcpy(&bios_ticks, pc::linear(0x46C), 4);
  EXPECT_EQ(bios_ticks, 182u);
}

TEST_F(MachineCore, TicksWhileInterruptsAreDisabledAreLostButOne) {
  pc::set_protected_vector(0x1C, {pc::code_offset(count_tick), pc::code_selector()});
  pc::disable();
  pc::advance_ns(5'000'000'000ull);  // 91 ticks fall due
  EXPECT_EQ(ticks_seen, 0);
  pc::enable();  // the interrupt controller held one request for the timer's line
  EXPECT_EQ(ticks_seen, 1);
  uint32_t bios_ticks;
  std::memcpy(&bios_ticks, pc::linear(0x46C), 4);
  EXPECT_EQ(bios_ticks, 1u);  // the BIOS clock lost the other 90, as on the real machine
  pc::advance_ns(1'000'000'000ull);
  EXPECT_EQ(ticks_seen, 1 + 18);
}

TEST_F(MachineCore, RetraceBitMarksTheStartOfEveryFrame) {
  // Wait for a retrace to end and the next to begin, as a program would.
  while (pc::inportb(0x3DA) & 8) {}
  while (!(pc::inportb(0x3DA) & 8)) {}
  const uint64_t first = pc::now_ns();
  while (pc::inportb(0x3DA) & 8) {}
  while (!(pc::inportb(0x3DA) & 8)) {}
  const uint64_t period = pc::now_ns() - first;
  // Text mode refreshes at 70 Hz; a port read costs a microsecond.
  EXPECT_NEAR(static_cast<double>(period), 1e9 / 70, 3000);
}

TEST_F(MachineCore, KeyboardPresentsTheNextByteOnlyAfterEndOfInterrupt) {
  pc::set_protected_vector(0x09, {pc::code_offset(take_key), pc::code_selector()});
  acknowledge = false;
  pc::keyboard_byte(0x1E);
  pc::keyboard_byte(0x9E);
  pc::advance_ns(1'000'000);
  ASSERT_EQ(bytes_seen, std::vector<uint8_t>({0x1E}));
  EXPECT_FALSE(pc::keyboard_idle());
  acknowledge = true;
  pc::outportb(0x20, 0x20);  // the late end of interrupt lets the break code through
  pc::advance_ns(1'000'000);
  EXPECT_EQ(bytes_seen, std::vector<uint8_t>({0x1E, 0x9E}));
  EXPECT_TRUE(pc::keyboard_idle());
}

TEST_F(MachineCore, BiosKeyboardHandlerConsumesBytesWhileVector9IsTheOriginal) {
  pc::keyboard_byte(0x01);
  pc::keyboard_byte(0x81);
  pc::advance_ns(1'000'000);
  EXPECT_TRUE(pc::keyboard_idle());
  EXPECT_TRUE(bytes_seen.empty());
}

TEST_F(MachineCore, VectorsSaveAndRestoreAsFarPointers) {
  const pc::FarPointer original = pc::get_protected_vector(0x09);
  const pc::FarPointer mine{pc::code_offset(take_key), pc::code_selector()};
  EXPECT_NE(original, mine);
  pc::set_protected_vector(0x09, mine);
  EXPECT_EQ(pc::get_protected_vector(0x09), mine);
  pc::set_protected_vector(0x09, original);
  pc::keyboard_byte(0x1E);
  pc::advance_ns(1'000'000);
  EXPECT_TRUE(bytes_seen.empty());
}

TEST_F(MachineCore, DosMemoryBlocksComeFromThePoolAndGoBack) {
  pc::Registers r;
  r.eax = 0x0100;
  r.ebx = 16;
  pc::int86(0x31, r);
  ASSERT_FALSE(r.carry);
  const uint16_t segment = r.ax(), selector = r.dx();
  EXPECT_GE(segment, 0x1000);
  EXPECT_LT(static_cast<uint32_t>(segment) * 16 + 256, 0xA0000u);

  pc::Registers again;
  again.eax = 0x0100;
  again.ebx = 16;
  pc::int86(0x31, again);
  ASSERT_FALSE(again.carry);
  EXPECT_NE(again.ax(), segment);

  pc::Registers release;
  release.eax = 0x0101;
  release.edx = selector;
  pc::int86(0x31, release);
  EXPECT_FALSE(release.carry);
  pc::int86(0x31, release);  // freeing it twice is refused
  EXPECT_TRUE(release.carry);
}

// DPMI 0100h against the profile's pool: a request for more than there is fails with the largest
// block in BX; that block, taken, ends where the pool ends (never above A000h, where the video
// memory area begins), and after it nothing more is there.
TEST_F(MachineCore, ThePoolEndsWhereTheProfileAndTheVideoAreaSay) {
  struct PoolCase {
    uint32_t conventional_kb;
    uint32_t end_segment;  // 0: no pool at all
  };
  for (const PoolCase c : {PoolCase{0, 0}, PoolCase{64, 0x3000}, PoolCase{640, 0xA000}}) {
    SCOPED_TRACE(c.conventional_kb);
    pc::Profile profile;
    profile.conventional_kb = c.conventional_kb;
    pc::power_on(profile);
    pc::Registers ask;
    ask.eax = 0x0100;
    ask.ebx = 0xFFFF;
    pc::int86(0x31, ask);
    ASSERT_TRUE(ask.carry);
    const uint16_t largest = ask.bx();
    if (c.end_segment == 0) {
      EXPECT_EQ(largest, 0);
    } else {
      pc::Registers take;
      take.eax = 0x0100;
      take.ebx = largest;
      pc::int86(0x31, take);
      ASSERT_FALSE(take.carry);
      EXPECT_EQ(static_cast<uint32_t>(take.ax()) + largest, c.end_segment);
    }
    pc::Registers more;
    more.eax = 0x0100;
    more.ebx = 16;
    pc::int86(0x31, more);
    EXPECT_TRUE(more.carry);
  }
}

TEST_F(MachineCore, AllocationFailureCanBeInjected) {
  pc::fail_allocation(1);
  void* first = pc::mem_alloc(10);
  void* second = pc::mem_alloc(10);
  void* third = pc::mem_alloc(10);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(pc::live_allocations(), 2u);
  pc::mem_free(first);
  pc::mem_free(third);
  EXPECT_EQ(pc::live_allocations(), 0u);
}

TEST_F(MachineCore, WindowDecodesNothingInTextMode) {
  pc::window_poke(0, 0x12);
  EXPECT_EQ(pc::window_peek(0), 0xFF);
  pc::Registers r;
  r.eax = 0x0003;
  pc::int86(0x10, r);
  EXPECT_EQ(pc::window_peek(0), 0xFF);
}

TEST_F(MachineCore, TheDacHasOneAddressRegisterThatMovesOn) {
  pc::outportb(0x3C8, 0x10);  // write entry 10h
  for (int v = 1; v <= 6; ++v) pc::outportb(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(pc::inportb(0x3C8), 0x12);
  EXPECT_EQ(pc::inportb(0x3C7) & 3, 0);  // write mode
  pc::outportb(0x3C7, 0x30);  // read mode: the entry is fetched and the address moves on
  EXPECT_EQ(pc::inportb(0x3C8), 0x31);
  EXPECT_EQ(pc::inportb(0x3C7) & 3, 3);
  pc::outportb(0x3C7, 0x11);
  EXPECT_EQ(pc::inportb(0x3C9), 4);
  EXPECT_EQ(pc::inportb(0x3C9), 5);
  EXPECT_EQ(pc::inportb(0x3C9), 6);
  EXPECT_EQ(pc::inportb(0x3C8), 0x13);
  EXPECT_EQ(pc::dac()[0x10 * 3], 1);
}

TEST_F(MachineCore, ClockCountsHundredthsSincePowerOn) {
  EXPECT_EQ(pc::clock_hundredths(), 0u);
  pc::delay_ms(1234);
  EXPECT_EQ(pc::clock_hundredths(), 123u);
}

// In real time the clock follows the host's from the last change of rate: host time spent with
// the machine held (a pause) is not caught up afterwards, and rate 0 leaves the clock unpaced.
TEST_F(MachineCore, RealTimeFollowsTheHostClockFromTheLastChangeOfRate) {
  pc::Profile profile;
  profile.real_time = true;
  pc::power_on(profile);
  pc::delay_ms(20);
  const auto held_for = std::chrono::milliseconds(200);
  std::this_thread::sleep_for(held_for);
  pc::set_time_rate(1.0);
  const uint64_t resumed_at = pc::now_ns();
  pc::delay_ms(1);
  EXPECT_LT(pc::now_ns() - resumed_at, 100'000'000u) << "the held time was caught up";

  pc::set_time_rate(0.0);
  EXPECT_EQ(pc::time_rate(), 0.0);
  std::this_thread::sleep_for(held_for);
  const uint64_t before = pc::now_ns();
  pc::advance_ns(1000);
  EXPECT_EQ(pc::now_ns() - before, 1000u) << "unpaced, the clock moves by modelled costs only";
}

TEST_F(MachineCore, TheBusSpeedChangesWhileTheMachineRuns) {
  pc::set_bus_speed(16'000'000, 250);
  EXPECT_EQ(pc::profile().video_bus_bytes_per_second, 16'000'000u);
  const uint64_t before = pc::now_ns();
  pc::inportb(0x3DA);
  EXPECT_EQ(pc::now_ns() - before, 250u);
}

}  // namespace

// The busy hook comes by reports of work, also when they cost no emulated time (a free
// processor), and leaves the clock where it was.
TEST_F(MachineCore, TheBusyHookComesWithWorkThatCostsNothing) {
  for (const bool free_processor : {false, true}) {
    pc::Profile profile;
    if (free_processor) profile.processor = {0, 0, 0, 0, 0};
    pc::power_on(profile);
    int calls = 0;
    uint64_t clock_in_hook = 0;
    pc::set_busy_hook([&] {
      ++calls;
      clock_in_hook = pc::now_ns();
    });
    for (int i = 0; i < 10'000; ++i) pc::cpu_work(pc::Work::masked_pixels, 1);
    pc::set_busy_hook(nullptr);
    EXPECT_GE(calls, 10) << "free processor: " << free_processor;
    EXPECT_LE(calls, 100) << "free processor: " << free_processor;
    if (free_processor) {
      EXPECT_EQ(pc::now_ns(), 0u);
      EXPECT_EQ(clock_in_hook, 0u);
    }
  }
}

// The owner's turn to yield, once asked for, comes at the end of the next of the program's calls
// that looks at the time, waits or reports work, and never while the machine's own work is under
// way beneath it: not in an interrupt routine, not in the owner's other hooks.
TEST_F(MachineCore, TheYieldHookComesAtTheEndOfTheProgramsWaitsAndReportsOnly) {
  yields_seen = 0;
  yields_seen_in_routine = 0;
  uint64_t clock_in_hook = 0;
  pc::set_yield_hook([&] {
    ++yields_seen;
    clock_in_hook = pc::now_ns();
  });
  const struct {
    const char* call;
    void (*make)();
  } calls[] = {
      {"clock_hundredths", [] { pc::clock_hundredths(); }},
      {"idle", [] { pc::idle(); }},
      {"delay_ms", [] { pc::delay_ms(3); }},
      {"cpu_work", [] { pc::cpu_work(pc::Work::stepped_pixels, 100); }},
  };
  for (const auto& call : calls) {
    call.make();
    EXPECT_EQ(yields_seen, 0) << call.call << ": not asked for";
  }
  for (const auto& call : calls) {
    const int before = yields_seen;
    pc::request_yield();
    call.make();
    call.make();
    EXPECT_EQ(yields_seen - before, 1) << call.call << ": once for one request";
    EXPECT_LT(clock_in_hook, pc::now_ns()) << call.call;
  }
  pc::request_yield();
  pc::outportb(0x3C4, 1);
  pc::inportb(0x3DA);
  uint8_t block[64] = {};
  pc::mem_copy(block, block + 32, 32);
  EXPECT_EQ(yields_seen, 4) << "ports and copies offer no turn";
  pc::clock_hundredths();
  EXPECT_EQ(yields_seen, 5) << "the request stood";

  // The timer routine's calls come inside the machine's delivery of the tick, the hooks' calls
  // inside its work: their turns are refused, and the request stands until the delay's own end.
  pc::set_protected_vector(0x1C, {pc::code_offset(report_work_in_tick), pc::code_selector()});
  pc::set_busy_hook([] {
    pc::request_yield();
    pc::cpu_work(pc::Work::masked_pixels, 1);
  });
  pc::set_frame_hook([] {
    pc::request_yield();
    pc::cpu_work(pc::Work::masked_pixels, 1);
  });
  pc::request_yield();
  const uint64_t retraces = pc::counters().retraces;
  pc::delay_ms(200);
  pc::set_busy_hook(nullptr);
  pc::set_frame_hook(nullptr);
  pc::set_yield_hook(nullptr);
  EXPECT_GE(ticks_seen, 3);
  EXPECT_GT(pc::counters().retraces - retraces, 10u);
  EXPECT_EQ(yields_seen_in_routine, 0);
  EXPECT_EQ(yields_seen, 6) << "only the delay's own end";
}
