// Emulated time (clock.cpp): the timer tick, the display's frames and retraces, pacing against
// the host clock in real-time mode, and the moments at which pending interrupts are delivered.
//
// Only platform/ includes this.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/interrupt_controller.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/owner.h"

namespace pc::dev {

// The values before power-on are those of power-on in text mode, so that a machine call made
// before it (a test that forgot it) still sees time pass instead of stalling.
// Part of the machine record (machine_state.h).
struct Clock {
  uint64_t now = 0;               // emulated ns since power-on
  uint64_t next_tick = 54'925'401;     // time of the next timer tick
  uint64_t tick_index = 1;             // the number of the next tick
  uint64_t frame_start = 0;       // start of the current display frame (its retrace begins here)
  uint64_t frame_period = 14'285'714;  // ns per frame at the current mode's refresh
  uint64_t next_frame = 14'285'714;
  uint64_t next_wake = NO_WAKE;   // when the owner's wake hook is due
  // Real-time mode: the emulated clock follows the host's from an anchor, at a rate (emulated
  // per host second; 0 leaves it unpaced, as fast as the host computes).
  int64_t wall_origin_ns = 0;     // host clock at the anchor
  uint64_t anchor_now = 0;        // emulated time at the anchor
  double rate = 1.0;
  bool operator==(const Clock&) const = default;
};
extern Clock& clock;
// Power-on: the frame period of the mode in force, the host clock's anchor.
void start_clock();
// Runs time forward to the given moment, processing every event on the way in order.
void run_until(uint64_t moment);
// Delivers the requests the controller hands over, if the program has interrupts enabled and is
// not inside a handler.
void deliver_requests();
// The same, inline for the usual case of no request at all (every port access and every bank
// switch asks).
inline void deliver_pending() {
  if (cpu_interrupts.enabled && cpu_interrupts.handler_depth == 0 && (pic.irr & ~pic.imr) != 0) deliver_requests();
}
// Charges emulated time for work the program did, then brings the machine up to date.
void charge_through_events(uint64_t ns);
// The same, inline for most charges (every port access), which reach no event: the clock only
// moves on, as run_until leaves it when nothing falls due up to the target.
inline void charge(uint64_t ns) {
  const uint64_t target = clock.now + ns;
  if (owner.profile.real_time || std::min({clock.next_tick, clock.next_wake, clock.next_frame}) <= target) {
    charge_through_events(ns);
    return;
  }
  clock.now = target;
  deliver_pending();
}
void on_refresh_change();  // the mode's refresh rate changed
uint64_t retrace_length();

}  // namespace pc::dev
