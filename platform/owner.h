// The owner's side of the machine (machine.cpp): what the owner reads and injects, which power-on
// starts afresh (part of the machine record), and what it attached, which outlives power-on.
//
// Only platform/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/machine.h"

namespace pc::dev {

// Part of the machine record (machine_state.h).
struct Owner {
  Profile profile;
  bool in_frame_hook = false;
  bool in_wake_hook = false;
  Counters counters;
  std::string stdout_text;
  int fail_allocation_in = -1;
  bool operator==(const Owner&) const = default;
};
extern Owner& owner;

// The owner's hooks and its choice of echo stay across power-on, and so does the count of heap
// blocks alive: blocks from before a power-on (a test's leftovers) are still given back after it.
struct OwnerHooks {
  std::function<void()> frame_hook;
  std::function<void()> wake_hook;
  std::function<void()> busy_hook;
  std::function<void()> yield_hook;
  bool in_busy_hook = false;
  bool in_yield_hook = false;
  bool yield_requested = false;
  uint32_t work_since_busy_hook = 0;
  bool stdout_echo = true;
  std::size_t live_allocations = 0;
};
extern OwnerHooks owner_hooks;

}  // namespace pc::dev

namespace pc {
// The end of a program's call that gives the owner its turn to yield when it asked for one
// (set_yield_hook). Outside pc::dev: the page's build tells Asyncify that nothing in pc::dev is
// ever suspended, which holds because the turn is refused while any of the machine's own calls is
// under way beneath it.
void give_yield_turn();
inline void offer_yield() {
  if (dev::owner_hooks.yield_requested) give_yield_turn();
}
}  // namespace pc
