// The owner's side of the machine (machine.cpp): the profile it powered on, its hooks, the
// counters and standard output it reads, and the allocation failures it injects.
//
// Only platform/ includes this.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/machine.h"

namespace pc::dev {

struct Owner {
  Profile profile;
  std::function<void()> frame_hook;
  bool in_frame_hook = false;
  std::function<void()> wake_hook;
  bool in_wake_hook = false;
  Counters counters;
  std::string stdout_text;
  bool stdout_echo = true;
  int fail_allocation_in = -1;
  std::size_t live_allocations = 0;
};
extern Owner owner;

}  // namespace pc::dev
