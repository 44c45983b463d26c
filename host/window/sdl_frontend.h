// The window frontend of a run: at every retrace it takes the host's input into the emulated
// keyboard and mouse, and hands the screen to the SDL window when it changed.
//
// The window lives on a thread of its own, which owns everything SDL: it takes the host's events
// and presents the latest screen it was given. The machine's thread only copies the screen to
// it and takes the input it gathered, both under a lock held for moments, so however slow the
// host's display is, it never holds up the emulated machine. Nothing on the window's thread
// touches the machine. A screen, palette and cursor unchanged since the last one are not handed
// over at all, so a still picture costs the host next to nothing. The window's thread also opens
// it, and the machine may run meanwhile: the screens handed over before the window is there wait
// in the same place, and the newest is presented as soon as it is.
//
// Quick presses of keys and buttons are held for the program's poll (host/frontend/held_keys.h). Closing the window
// the first time is the user asking the program to end: the frontend types Escape, which is how
// the demonstration is left. Closing it again powers the machine off: the run saves what was
// asked for and ends. Ctrl+C in the terminal and SIGTERM power it off at once (host/cli/stop_signals.h).
// So does a display that goes away or a window destroyed by another program
// (host/window/sdl_display_faults.h): the window's thread stops at once, touching the display no more,
// and the run says why on standard error.
//
// The hotkeys (host/frontend/hotkeys.h) that reach the machine's side: pause (the machine's thread waits
// inside the frame hook, so emulated time stands still), fast-forward while held, the video bus
// one step faster or slower, screenshots, and a video recording started and stopped.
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

#include "host/capture/recorder.h"
#include "host/cli/options.h"
#include "host/frontend/frontend.h"
#include "host/frontend/held_keys.h"
#include "host/window/sdl_window.h"

namespace host {

class SdlFrontend final : public Frontend {
 public:
  struct Settings {
    WindowSettings window;
    std::string screenshot_dir;  // where F12 saves loupe-NNNN.png, Ctrl+F6 loupe-NNNN.mkv
    uint64_t record_limit_bytes = 0;  // the most a recording of Ctrl+F6 may grow to (0: no limit)
  };

  SdlFrontend();
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Opens the window on its thread; false with the reason when there is no display or SDL fails.
  bool open(const Settings& settings, std::string& error);
  // Starts the opening on the window's thread and returns at once: SDL is loaded and its video
  // started meanwhile, but the window itself is made only after show_window(), so that a run
  // refused by its command line never shows one. A stop() before it ends the opening there.
  void start_opening(const Settings& settings);
  void show_window() override;

  bool opening() const override;
  bool opened(std::string& why_not) override;

  void start() override;
  FrameResult frame() override;
  // Shows the last screen, its cursor blinking, until a key, a click or a close of the window.
  void hold_last_screen() override;
  void end_outputs() override { stop_recording(); }
  bool output_failed() const override { return output_failed_; }
  std::string power_off_reason() const override { return power_off_reason_; }
  bool display_lost() const override;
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
  // The last recording started with the hotkey (empty before the first), and whether it runs.
  const std::string& last_recording() const { return last_recording_; }
  bool recording() const { return recording_ != nullptr; }
  // The machine's thread waits in the frame hook for the pause to end (safe to ask from any
  // thread; the machine's state stands still while it is true).
  bool paused();
  // Screens handed to the window so far.
  uint64_t screens_handed() const { return screens_handed_; }
  // What the title says now (machine, frames drawn, speed, pause), without the window's own part.
  const std::string& title() const { return title_; }

 private:
  // What the window gathered from the host, for the machine's thread to hand on.
  struct HostInput {
    enum class Kind : uint8_t { key, mouse_place, mouse_motion, mouse_buttons, action, close, quit, display_fault };
    Kind kind;
    int a = 0, b = 0;
  };

  void run_window(const WindowSettings& settings);
  // The opening's end: the window is there (`error` empty) or it could not be made.
  void end_opening(const std::string& error);
  void post(HostInput input);
  // Hands the gathered input on (in a pause only the hotkeys; the rest waits); false when the
  // machine is to be powered off.
  bool take_input(bool in_pause);
  void act(HostAction action, bool down);
  void key(int code, bool down, uint64_t now);
  void wait_while_paused();
  void step_speed(int direction);
  void toggle_recording();
  void stop_recording();
  void update_title(bool now);
  void set_window_title(const std::string& title);
  // A message over the picture (SdlWindow::show_panel) for `shown_ms` of host time.
  void show_message(std::vector<std::string> lines, uint32_t shown_ms);
  void take_screenshot(const ScreenImage& image);

  Settings settings_;
  std::thread thread_;

  // Shared with the window's thread, under `mutex_`.
  mutable std::mutex mutex_;
  std::condition_variable wake_;    // a new screen, a task, or the end
  std::condition_variable looped_;  // the window went once round its loop
  std::optional<ScreenImage> next_screen_;
  std::vector<HostInput> input_;
  std::vector<std::function<void(SdlWindow&)>> tasks_;
  std::condition_variable input_ready_;  // input came (the machine's thread waits in a pause)
  uint64_t loops_ = 0;
  bool stopping_ = false;
  bool pause_requested_ = false;  // the pause hotkey's state
  bool holding_ = false;          // the machine's thread waits in the pause
  bool window_gone_ = false;      // the display or the window failed: the window's thread ended
  bool show_window_ = false;      // the window may be made once SDL's video is up
  bool opening_ = false;          // the window's thread is still opening it
  std::string open_error_;        // why it could not be opened (empty: it is open)
  std::condition_variable opening_ended_;
  bool left_opening_ = false;     // stop() left the thread waiting for the display to answer

  // The machine's thread only.
  unsigned close_requests_ = 0;
  bool quit_requested_ = false;
  std::string power_off_reason_;  // why the window powered the machine off, when not asked to
  bool screenshot_wanted_ = false;
  bool fast_forward_ = false;
  std::vector<HostInput> held_input_;  // what came during a pause, for when it ends
  HeldKeys held_keys_;
  unsigned screenshot_number_ = 0;
  std::string last_screenshot_;
  unsigned recording_number_ = 0;
  std::string last_recording_;
  std::unique_ptr<Recorder> recording_;
  bool output_failed_ = false;
  std::chrono::steady_clock::time_point last_handed_{};
  bool handed_ = false;
  ScreenImage last_screen_;  // the screen handed last
  uint64_t screens_handed_ = 0;
  // The title's figures: counted from one mark to the next, about a second of host time apart.
  std::chrono::steady_clock::time_point title_mark_host_{};
  uint64_t title_mark_emulated_ = 0;
  uint64_t title_mark_handed_ = 0;
  uint32_t title_mark_frames_ = 0;  // the demonstration's frames (app/observation.h)
  std::string figures_;  // "7.0 frames/s, 1.00x real time"
  std::string title_;
};

// The settings of the options (scale, fullscreen, fit, mouse capture), the machine profile for
// the title, and the directory loupe was started in for the hotkeys' screenshots and recordings.
SdlFrontend::Settings sdl_frontend_settings(const Options& options);

// Opens the window frontend for a run; null with the reason when it cannot.
std::unique_ptr<Frontend> open_sdl_frontend(const Options& options, std::string& why_not);
// Starts opening the window frontend for a run (SdlFrontend::start_opening); whether it opened is
// known from opened(), whose reason for a failure is worded as open_sdl_frontend's.
std::unique_ptr<SdlFrontend> start_sdl_frontend(const Options& options);

}  // namespace host
