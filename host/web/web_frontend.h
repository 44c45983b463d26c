// The page's frontend of a run: at every retrace it takes the browser's keys and mouse into the
// emulated keyboard and mouse, keeps the screenshots the page asked for, and gives the browser its
// thread back often enough that the page never stalls.
//
// The machine runs on the browser's own thread, its clock moving by modelled costs. At a retrace
// the frontend yields (the run's stack is saved and resumed by Asyncify): in real time when the
// emulated clock is ahead of the host's, until the browser's next animation frame, which is also
// when the canvas is drawn; in any mode when the machine has held the thread for most of a frame. Input arrives while the machine
// waits, from the browser's event callbacks, and goes to the machine at the next retrace.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/frontend/frontend.h"
#include "host/frontend/held_keys.h"
#include "host/screen/screen_image.h"

namespace host {

struct WebSettings {
  bool real_time = true;  // hold the emulated clock back to the host's
  // Emulated seconds at which the screen is kept for the page (window.loupe.shots).
  std::vector<double> shot_seconds;
};

class WebFrontend final : public Frontend {
 public:
  explicit WebFrontend(WebSettings settings);
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  void start() override;
  FrameResult frame() override;
  void stop() override;

  // From the browser's event callbacks (they run while the machine waits).
  void key(const char* code, bool pressed);
  void release_held_keys();
  void mouse_at(double css_x, double css_y);
  void mouse_moved_by(double css_dx, double css_dy);
  void mouse_button(int dom_button, bool pressed);

 private:
  struct Input {
    enum class Kind : uint8_t { key, mouse_place, mouse_motion, mouse_buttons };
    Kind kind;
    int a = 0, b = 0;            // key: its id and whether it went down
    std::vector<uint8_t> bytes;  // key: what the keyboard sends
  };

  void queue_key(const std::string& code, bool pressed);

  // What the machine's next turn to yield gives the browser (pc::set_yield_hook): the hooks
  // only note it, since they come in the middle of the machine's work.
  enum class Due : uint8_t { nothing, browser_tasks, host_clock };

  void present();
  bool present_in_place(const pc::DisplayMode& mode);
  void show_band(RowBand band, const pc::DisplayMode& mode);
  void keep_shot(double seconds);
  bool ahead_of_host() const;
  void take_turn();
  void yield(bool until_animation_frame);

  WebSettings settings_;
  std::vector<Input> input_;
  std::vector<std::string> down_keys_;  // DOM codes of the keys down now
  HeldKeys held_keys_;                  // quick presses of keys and buttons held for the program's poll
  uint8_t buttons_ = 0;
  double motion_carry_x_ = 0, motion_carry_y_ = 0;

  // What the canvas shows (the page places and scales it), and its colours as drawn.
  ScreenImage shown_;
  bool shown_graphics_ = false;  // the screen shown is a graphics mode's video memory
  bool still_ = false;  // the last screen presented was the one shown already
  std::array<uint32_t, 256> colours_{};  // the shown screen's palette as RGBA
  std::vector<uint32_t> rgba_;            // the shown screen in those colours

  std::size_t next_shot_ = 0;
  double origin_ms_ = 0;      // host time at power-on
  double last_yield_ms_ = 0;  // host time when the machine last gave the thread back
  double last_present_ms_ = 0;
  Due due_ = Due::nothing;
  bool running_ = false;
};

}  // namespace host
