// Whole runs of the program and single frames of its loop on a fresh PC: the system's globals
// back at program start, the data folder as the working directory, input played at moments of
// emulated time from the frame hook, and what the screen and the DAC showed at such moments.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/convex_lens.h"
#include "app/demonstration.h"
#include "app/lens_motion.h"
#include "app/main.h"
#include "app/pcx_picture.h"
#include "app/reset.h"
#include "app/run_frame.h"
#include "app/sky_picture.h"
#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/put_back.h"
#include "tests/support/scratch_folder.h"
#include "text/file_font.h"
#include "text/font_registry.h"
#include "text/text_effects.h"

namespace demo_test {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
using Bytes = std::vector<uint8_t>;

inline uint64_t ns(double seconds) { return static_cast<uint64_t>(seconds * 1e9); }

// The application's global records as at program start (the machine fixture resets the rest).
// Buffers still held from an earlier test are given back first.
inline void reset_system_globals() { reset_app(); }

inline void switch_on(const pc::Profile& profile = pc::Profile{}) {
  reset_system_globals();
  loupe_test::fresh_machine(profile);
}

// The working directory for the lifetime of the object, as the program reads its files there.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& directory) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

using loupe_test::ScratchFolder;

// What the monitor showed at one moment.
struct Snapshot {
  bool taken = false;
  uint64_t at_ns = 0;
  Bytes screen;
  Bytes dac;
  bool pointer_visible = false;
  LensMotion motion;
};

inline Snapshot snapshot_now() {
  Snapshot s;
  s.taken = true;
  s.at_ns = pc::now_ns();
  const uint8_t* memory = pc::video_memory();
  if (pc::display_mode().graphics) s.screen.assign(memory, memory + SCREEN_WIDTH * SCREEN_HEIGHT);
  s.dac.assign(pc::dac(), pc::dac() + 768);
  s.pointer_visible = mouse_state.visible != 0;
  s.motion = lens_motion;
  return s;
}

inline uint8_t pixel(const Snapshot& s, int x, int y) {
  return s.screen.at(static_cast<std::size_t>(y * SCREEN_WIDTH + x));
}

inline bool dac_is(const Snapshot& s, const Palette& palette) {
  return s.dac.size() == 768 && std::memcmp(s.dac.data(), palette.bytes, 768) == 0;
}

inline bool dac_is(const Palette& palette) { return std::memcmp(pc::dac(), palette.bytes, 768) == 0; }

// Things to do at moments of emulated time, each at the first retrace at or after its moment,
// and watchers called at every retrace. The frame hook only touches the machine and reads the
// system's records, as a frontend would.
class Timeline {
 public:
  Timeline() = default;
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;
  ~Timeline() { pc::set_frame_hook(nullptr); }

  // `seconds` from now.
  void at(double seconds, std::function<void()> action) {
    actions_.push_back({pc::now_ns() + ns(seconds), std::move(action)});
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const Action& a, const Action& b) { return a.at_ns < b.at_ns; });
  }
  void press(double seconds, uint8_t scan_code) {
    at(seconds, [scan_code] { pc::keyboard_byte(scan_code); });
  }
  void release(double seconds, uint8_t scan_code) {
    at(seconds, [scan_code] { pc::keyboard_byte(static_cast<uint8_t>(scan_code | 0x80)); });
  }
  // Key down at `seconds`, up `hold` seconds later.
  void tap(double seconds, uint8_t scan_code, double hold = 0.2) {
    press(seconds, scan_code);
    release(seconds + hold, scan_code);
  }
  void buttons(double seconds, uint8_t mask) {
    at(seconds, [mask] { pc::mouse_buttons(mask); });
  }
  void place(double seconds, int x, int y) {
    at(seconds, [x, y] { pc::mouse_place(x, y); });
  }
  void snapshot(double seconds, Snapshot& into) {
    at(seconds, [&into] { into = snapshot_now(); });
  }
  void watch(std::function<void()> watcher) { watchers_.push_back(std::move(watcher)); }

  void start() {
    pc::set_frame_hook([this] {
      const uint64_t now = pc::now_ns();
      while (next_ < actions_.size() && actions_[next_].at_ns <= now) actions_[next_++].action();
      for (auto& watcher : watchers_) watcher();
    });
  }

 private:
  struct Action {
    uint64_t at_ns;
    std::function<void()> action;
  };
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  std::vector<std::function<void()>> watchers_;
};

// The text screen's row as a string, trailing blanks dropped.
inline std::string text_row(int row) {
  const uint8_t* cells = pc::text_screen();
  std::string line;
  for (int column = 0; column < 80; ++column) line += static_cast<char>(cells[(row * 80 + column) * 2]);
  line.erase(line.find_last_not_of(std::string(" \0", 2)) + 1);
  return line;
}

using loupe_test::expect_everything_put_back;

// The demonstration's dialog texts as draw_shadow_text puts them at their places, on a screen of
// colour 0: the two message lines and the two labels. Needs the 640 x 480 mode and the fonts.
inline Bytes reference_dialog_texts() {
  const uint8_t kept = graphics_state.colour;
  clear_screen(0);
  graphics_state.colour = 11;
  draw_shadow_text(184, 119, "Do you Want to");
  draw_shadow_text(216, 151, "Exit really?");
  draw_shadow_text(274, 243, "es");
  draw_shadow_text(374, 243, "o");
  graphics_state.colour = 20;
  draw_shadow_text(242, 243, "Y");
  draw_shadow_text(342, 243, "N");
  graphics_state.colour = kept;
  const uint8_t* memory = pc::video_memory();
  return Bytes(memory, memory + SCREEN_WIDTH * SCREEN_HEIGHT);
}

inline bool inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

// Counts the pixels of the demonstration's dialog (150, 100, 340, 200) in the snapshot that are
// not what they must be: the texts where the reference drew them, the sky texture everywhere
// else inside the border, except in the two buttons and under the pointer's square.
inline int dialog_faults(const Snapshot& s, const Bytes& texts, int pointer_x, int pointer_y) {
  int faults = 0;
  for (int y = 103; y < 297; ++y) {
    for (int x = 153; x < 487; ++x) {
      if (inside(x, y, pointer_x - 1, pointer_y - 1, 18, 18)) continue;
      const uint8_t text = texts[static_cast<std::size_t>(y * SCREEN_WIDTH + x)];
      const bool in_button = inside(x, y, 240, 244, 68, 36) || inside(x, y, 332, 244, 68, 36);
      if (text != 0) {
        faults += pixel(s, x, y) != text;
      } else if (!in_button) {
        faults += pixel(s, x, y) != sky_picture[(170 + y - 103) * SKY_PICTURE_WIDTH + 60 + x - 153];
      }
    }
  }
  return faults;
}

// A raised frame of thickness 2 at (x, y), 68 x 36: lit left and top, shaded right and bottom;
// a sunken one the other way round. Checked on each band where the label does not reach.
inline bool button_is(const Snapshot& s, int x, int y, bool raised) {
  const uint8_t left = raised ? 19 : 23, top = raised ? 20 : 23;
  const uint8_t right = raised ? 23 : 19, bottom = raised ? 23 : 20;
  return pixel(s, x, y + 34) == left && pixel(s, x + 1, y) == top && pixel(s, x + 67, y + 34) == right &&
         pixel(s, x + 34, y + 35) == bottom;
}

}  // namespace demo_test
