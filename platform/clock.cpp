// Emulated time: the timer tick, the display's frames and retraces, and pacing against the host
// clock in real-time mode.
//
// Time moves only inside machine calls. Each call charges what it costs, then run_until() walks
// through the events that fell due in time order: timer ticks become pending interrupts, frame
// starts count a retrace and call the frame hook. Pending interrupts are delivered afterwards, at
// the same call, if the program has interrupts enabled.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/interrupt_controller.h"
#include "platform/interrupts.h"
#include "platform/owner.h"
#include "platform/video/video.h"

namespace pc {
namespace dev {

namespace {

constexpr uint64_t PIT_HZ = 1193182;
constexpr uint64_t TICK_DIVISOR = 65536;

uint64_t tick_time(uint64_t index) {
  // Exact in integers: index * 65536 / 1193182 seconds, split so nothing overflows.
  const uint64_t scaled = index * TICK_DIVISOR;
  return scaled / PIT_HZ * 1'000'000'000u + scaled % PIT_HZ * 1'000'000'000u / PIT_HZ;
}

int64_t host_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Real-time mode: the emulated clock follows the host clock, at the chosen rate from its anchor.
uint64_t wall_target() {
  const double elapsed = static_cast<double>(host_ns() - clock.wall_origin_ns) * clock.rate;
  return clock.anchor_now + static_cast<uint64_t>(std::max(0.0, elapsed));
}

// The first tick after a moment.
uint64_t tick_index_after(uint64_t moment) {
  const uint64_t pit_cycles = moment / 1'000'000'000u * PIT_HZ + moment % 1'000'000'000u * PIT_HZ / 1'000'000'000u;
  uint64_t index = pit_cycles / TICK_DIVISOR;  // at or just below the tick before the moment
  while (tick_time(index) <= moment) ++index;
  return index;
}

// Real time, after a host stall longer than this (the process was stopped, the host swapped),
// the emulated clock does not replay the missed time: it skips to the host clock.
constexpr uint64_t STALL_NS = 100'000'000;

// Skips the clock to a moment without the events in between: the timer ticks that fell there
// leave one request in the interrupt controller, as the 8259 latches one per line, and the
// display starts one frame at the moment instead of every frame it missed.
void skip_to(uint64_t moment) {
  if (clock.next_tick <= moment) {
    raise_irq(IRQ_TIMER);
    clock.tick_index = tick_index_after(moment);
    clock.next_tick = tick_time(clock.tick_index);
  }
  if (clock.next_frame <= moment) clock.next_frame = moment;
  clock.now = std::max(clock.now, moment);
}

void start_frame(uint64_t at) {
  clock.frame_start = at;
  clock.next_frame = at + clock.frame_period;
  ++owner.counters.retraces;
  if (owner_hooks.frame_hook && !owner.in_frame_hook) {
    owner.in_frame_hook = true;
    owner_hooks.frame_hook();
    owner.in_frame_hook = false;
  }
}

}  // namespace

void start_clock() {
  clock.tick_index = 1;
  clock.next_tick = tick_time(1);
  clock.frame_period = 1'000'000'000'000ull / video.mode.refresh_millihertz;
  clock.next_frame = clock.frame_period;
  clock.wall_origin_ns = host_ns();
}

uint64_t retrace_length() { return 500'000; }  // vertical sync, half a millisecond

void on_refresh_change() {
  clock.frame_period = 1'000'000'000'000ull / video.mode.refresh_millihertz;
  clock.next_frame = std::min(clock.next_frame, clock.now + clock.frame_period);
}

// The owner's moment: its hook feeds the devices and asks for the next one.
void wake_owner() {
  clock.next_wake = NO_WAKE;
  if (owner_hooks.wake_hook && !owner.in_wake_hook) {
    owner.in_wake_hook = true;
    owner_hooks.wake_hook();
    owner.in_wake_hook = false;
  }
}

void run_until(uint64_t moment) {
  while (true) {
    const uint64_t next = std::min({clock.next_tick, clock.next_wake, clock.next_frame});
    if (next > moment) break;
    clock.now = std::max(clock.now, next);
    if (clock.next_wake == next && clock.next_tick > next) {
      wake_owner();
    } else if (clock.next_tick <= clock.next_frame) {
      raise_irq(IRQ_TIMER);
      ++clock.tick_index;
      clock.next_tick = tick_time(clock.tick_index);
    } else {
      start_frame(clock.next_frame);
    }
    // The processor takes the interrupt at its moment, in the middle of whatever work is being
    // charged, as long as interrupts are enabled and no handler runs.
    deliver_pending();
  }
  clock.now = std::max(clock.now, moment);
}

void charge_through_events(uint64_t ns) {
  uint64_t target = clock.now + ns;
  if (owner.profile.real_time && clock.rate > 0) {
    const uint64_t wall = wall_target();
    if (wall > target + STALL_NS) {
      run_until(target);
      skip_to(wall);
    }
    if (wall > target) target = wall;  // the host took longer than the modelled cost
    run_until(target);
    // Far ahead of the host clock: wait for it, so the machine runs at the chosen speed.
    const uint64_t after = wall_target();
    if (clock.now > after + 2'000'000) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(clock.now - after));
    }
  } else {
    run_until(target);
  }
  deliver_pending();
}

}  // namespace dev

uint64_t now_ns() { return dev::clock.now; }

void set_time_rate(double rate) {
  dev::clock.rate = rate > 0 ? rate : 0;
  dev::clock.anchor_now = dev::clock.now;
  dev::clock.wall_origin_ns = dev::host_ns();
}

double time_rate() { return dev::clock.rate; }

void advance_ns(uint64_t ns) {
  const uint64_t end = dev::clock.now + ns;
  while (dev::clock.now < end) {
    const uint64_t step = std::min<uint64_t>(end - dev::clock.now, 1'000'000);
    dev::charge(step);
  }
}

// The program's calls that look at the time or wait end with the owner's turn to yield: the
// program's loops that wait or animate all make them.
uint32_t clock_hundredths() {
  dev::charge(1000);
  ++dev::owner.counters.clock_reads;  // after the charge: what it delivered is there for the reader
  const auto hundredths = static_cast<uint32_t>(dev::clock.now / 10'000'000u);
  offer_yield();
  return hundredths;
}

void delay_ms(uint32_t milliseconds) {
  advance_ns(static_cast<uint64_t>(milliseconds) * 1'000'000u);
  offer_yield();
}

void idle() {
  if (dev::cpu_interrupts.enabled && dev::cpu_interrupts.handler_depth == 0 && dev::interrupt_request_waiting()) {
    dev::charge(1000);
  } else {
    // Nothing will happen before the next tick or frame (the frame hook may bring input).
    const uint64_t next = std::min({dev::clock.next_tick, dev::clock.next_wake, dev::clock.next_frame});
    const uint64_t step = next > dev::clock.now ? next - dev::clock.now : 1000;
    advance_ns(std::min<uint64_t>(step, 1'000'000));
  }
  offer_yield();
}

}  // namespace pc
