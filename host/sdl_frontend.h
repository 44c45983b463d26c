// The window frontend of a run: at every retrace it takes the host's input into the emulated
// keyboard and mouse, and shows the screen in the SDL window.
//
// Closing the window the first time is the user asking the program to end: the frontend types
// Escape (make and break), which is how the demonstration is left. Closing it again powers the
// machine off: the run saves what was asked for and ends.
#pragma once

#include <chrono>
#include <memory>
#include <string>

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

  // Opens the window; false with the reason when there is no display or SDL fails.
  bool open(const Settings& settings, std::string& error);

  void start() override;
  FrameResult frame() override;
  void stop() override;

  SdlWindow& window() { return window_; }
  unsigned close_requests() const { return close_requests_; }
  // The file the last F12 went to (empty before the first).
  const std::string& last_screenshot() const { return last_screenshot_; }

 private:
  void take_screenshot(const ScreenImage& image);

  Settings settings_;
  SdlWindow window_;
  unsigned close_requests_ = 0;
  bool exit_requested_ = false;
  bool screenshot_wanted_ = false;
  unsigned screenshot_number_ = 0;
  std::string last_screenshot_;
  std::chrono::steady_clock::time_point last_present_{};
  bool presented_ = false;
};

// The settings of the options (scale, fullscreen, mouse capture), the title naming the machine
// profile, and the directory loupe was started in for F12's screenshots.
SdlFrontend::Settings sdl_frontend_settings(const Options& options);

// Opens the window frontend for a run; null with the reason when it cannot.
std::unique_ptr<Frontend> open_sdl_frontend(const Options& options, std::string& why_not);

}  // namespace host
