// What a window frontend does for a run: the run calls it from the frame hook, at the start of
// every modelled retrace, so it presents whole frames and feeds host input in emulated time.
//
// The window (SDL2, host/window/) and the page (host/web/) implement it. The host is built with
// LOUPE_HAVE_SDL defined when it has the window, and main.cpp opens it through
// open_sdl_frontend() (host/window/sdl_frontend.h). Without one, or without a display, runs are
// headless.
#pragma once

#include <string>

namespace host {

enum class FrameResult {
  carry_on,
  power_off,  // the user wants the machine off now (for example a second window close)
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // A window may still be opening while the machine already runs (its screens are kept and the
  // newest shown once it is there): whether the opening is still under way, and, waiting for its
  // end, whether the window opened (false with the reason, for standard error).
  virtual bool opening() const { return false; }
  virtual bool opened([[maybe_unused]] std::string& why_not) { return true; }
  // The run is allowed: an opening window may appear from now on.
  virtual void show_window() {}
  // The machine is on and the program is about to start.
  virtual void start() = 0;
  // A retrace began: show the screen (host/screen/screen_image.h), turn host keys and mouse into the
  // machine's input (platform/machine.h). Must not call into the program.
  virtual FrameResult frame() = 0;
  // The program has ended by itself: keep its last screen (the text screen with its closing lines
  // or the reason it stopped) in view until the user dismisses it. The machine is not run.
  virtual void hold_last_screen() {}
  // The run is ending: finish the files the frontend writes itself (a recording started with a
  // key), before the run tells its outcome.
  virtual void end_outputs() {}
  // Whether a file the frontend wrote itself (a screenshot or recording key) could not be
  // written: the run's exit status then says an output failed.
  virtual bool output_failed() const { return false; }
  // Why frame() asked for a power-off that the user did not ask for (the display was lost), for
  // standard error; empty for a power-off the user asked for.
  virtual std::string power_off_reason() const { return {}; }
  // Whether the connection to the host's display broke, or a display that never answered was
  // left opening at a stop signal: the display libraries' exit handlers would wait on it for
  // ever, so the process ends without them once the run is over.
  virtual bool display_lost() const { return false; }
  // The run is over (the program returned, a timeout, a script's quit, a power-off): close.
  virtual void stop() = 0;
};

}  // namespace host
