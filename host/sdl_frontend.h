// The window frontend of a run: at every retrace it takes the host's input into the emulated
// keyboard and mouse, and hands the screen to the SDL window.
//
// The window lives on a thread of its own, which owns everything SDL: it takes the host's events
// and presents the latest screen it was given. The machine's thread only copies the screen to
// it and takes the input it gathered, both under a lock held for moments, so however slow the
// host's display is, it never holds up the emulated machine. Nothing on the window's thread
// touches the machine.
//
// Closing the window the first time is the user asking the program to end: the frontend types
// Escape (make and break), which is how the demonstration is left. Closing it again powers the
// machine off: the run saves what was asked for and ends. Ctrl+C in the terminal and SIGTERM
// power it off at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/frontend.h"
#include "host/options.h"
#include "host/sdl_window.h"

namespace host {

class SdlFrontend final : public Frontend {
 public:
  struct Settings {
    WindowSettings window;
    std::string screenshot_dir;  // where F12 saves loupe-NNNN.png
  };

  SdlFrontend() = default;
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Opens the window on its thread; false with the reason when there is no display or SDL fails.
  bool open(const Settings& settings, std::string& error);

  void start() override;
  FrameResult frame() override;
  // Shows the last screen, its cursor blinking, until a key, a click or a close of the window.
  void hold_last_screen() override;
  void stop() override;

  // Waits until the window has taken every host event that was waiting when this was called
  // (tests push events and then let the machine run).
  void settle();
  // Runs `task` with the window on the window's thread and waits for it (tests look at the
  // window through this).
  void with_window(const std::function<void(SdlWindow&)>& task);

  unsigned close_requests() const { return close_requests_; }
  // The file the last F12 went to (empty before the first).
  const std::string& last_screenshot() const { return last_screenshot_; }

 private:
  // What the window gathered from the host, for the machine's thread to hand on.
  struct HostInput {
    enum class Kind : uint8_t { key_byte, mouse_place, mouse_motion, mouse_buttons, screenshot, close, quit };
    Kind kind;
    int a = 0, b = 0;
  };

  void run_window(const WindowSettings& settings, std::promise<std::string>& opened);
  void post(HostInput input);
  void take_screenshot(const ScreenImage& image);

  Settings settings_;
  std::thread thread_;

  // Shared with the window's thread, under `mutex_`.
  std::mutex mutex_;
  std::condition_variable wake_;    // a new screen, a task, or the end
  std::condition_variable looped_;  // the window went once round its loop
  std::optional<ScreenImage> next_screen_;
  std::vector<HostInput> input_;
  std::vector<std::function<void(SdlWindow&)>> tasks_;
  uint64_t loops_ = 0;
  bool stopping_ = false;

  // The machine's thread only.
  unsigned close_requests_ = 0;
  bool quit_requested_ = false;
  bool screenshot_wanted_ = false;
  unsigned screenshot_number_ = 0;
  std::string last_screenshot_;
  std::chrono::steady_clock::time_point last_handed_{};
  bool handed_ = false;
};

// The settings of the options (scale, fullscreen, mouse capture), the title naming the machine
// profile, and the directory loupe was started in for F12's screenshots.
SdlFrontend::Settings sdl_frontend_settings(const Options& options);

// Opens the window frontend for a run; null with the reason when it cannot.
std::unique_ptr<Frontend> open_sdl_frontend(const Options& options, std::string& why_not);

}  // namespace host
