// --verbose: a status line on standard error, once a second of emulated time and at the end of
// the run: how many frames a second the program draws, timer ticks per drawn frame, the display's
// refresh, emulated against host time, and the machine profile; each second's line ends with the
// longest host time the machine's thread spent in one frame hook in that second (the screen's
// capture, recording, handing the screen to the window), the time a retrace holds up the program
// (a pause of the window holds the thread in the hook, and counts in the second it ends).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace host {

// The machine in a few words, as the window title and the status line give it:
// "et4000, 486DX2-66, 16-bit ISA 3 MB/s" (", virtual time" when the clock is not the host's).
std::string describe_machine(const pc::Profile& profile);

class StatusLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit StatusLine(std::FILE* out = stderr);
  // At every retrace (from the frame hook). `host_now` is the host clock, given by tests.
  void frame(Clock::time_point host_now = Clock::now());
  // How long the frame hook that just ended took on the host.
  void frame_hook_took(Clock::duration took) { longest_hook_ = std::max(longest_hook_, took); }
  // The run is over: one line for the whole run, with its emulated length and frames drawn.
  void finish(Clock::time_point host_now = Clock::now());

  struct Figures {
    double frames_per_second = 0;  // retraces at which the picture had changed, per emulated second
    double ticks_per_frame = 0;    // timer ticks per such frame (0 when none was drawn)
    double refresh_hertz = 0;      // retraces per emulated second
    double speed = 0;              // emulated seconds per host second
  };
  // What a line would say for the span from `from` to now.
  struct Mark {
    uint64_t emulated_ns = 0;
    uint64_t retraces = 0;
    uint64_t drawn = 0;
    Clock::time_point host;
  };
  static Figures figures(const Mark& from, const Mark& to);
  static std::string format(const Figures& figures, const std::string& machine);

 private:
  Mark mark(Clock::time_point host_now) const;
  bool picture_changed();

  std::FILE* out_;
  std::string machine_;
  Mark start_, last_line_;
  uint64_t drawn_ = 0;
  Clock::duration longest_hook_{};  // since the last line
  std::vector<uint8_t> last_picture_;
};

}  // namespace host
