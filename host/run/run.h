// One run of the program on the emulated PC: power-on, the frame hook (scripted input,
// screenshots, the window, the timeout), the program itself, and what is saved at the end.
//
// A run ends when the program returns, when --timeout passes in emulated time, when a script
// says quit, or when the frontend or a stop signal (headless) powers the machine off. The last
// ones happen inside the frame hook, in the middle of the program: the run saves what was asked
// for (screenshots, recording, state dump), stops the window, and unwinds the program's stack
// back to execute(), which returns the status; the process then ends as from any return of
// main, with no thread of its own still running. (The page, whose run stack cannot unwind,
// ends the runtime there instead.) An output that cannot be written is left out whole,
// named with its reason on standard error, and the exit status says so.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/capture/recorder.h"
#include "host/cli/exit_status.h"
#include "host/cli/options.h"
#include "host/frontend/frontend.h"
#include "host/run/state_dump.h"
#include "host/run/status_line.h"
#include "host/screen/screen_image.h"
#include "host/script/script.h"

namespace host {

// A recording that cannot be started is refused before anything runs, like a bad command line.
constexpr int EXIT_BAD_OUTPUT = EXIT_BAD_COMMAND_LINE;

class Run {
 public:
  // `frontend` may be null (headless). The options' profile must already say real or virtual time.
  Run(const Options& options, Frontend* frontend, std::optional<Script> script);
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  ~Run();

  // Powers the machine on, runs `program` (which returns its exit status) and saves what the
  // options ask for; returns the process's exit status.
  //
  // The frontend's window may still be opening: the machine then runs at once, as the window's
  // run, and each effect outside the process (standard output, a screenshot, the state dump, the
  // run's end and its messages) first waits for the window's fate. A window that fails ends the
  // run there without a trace, and window_failed() says so: the caller runs again without it.
  int execute(const std::function<int()>& program);

  // Whether a run with these options may start before its window is open: one in real time
  // whose outputs all come late. A script's input, a recording and the status line (--verbose)
  // start with the machine's time.
  static bool may_start_before_window(const Options& options, bool has_script);
  // Called once the opening window is known to be there, before any effect of the run.
  void when_window_opened(std::function<void()> hook) { window_opened_hook_ = std::move(hook); }
  bool window_failed() const { return !window_error_.empty(); }
  // Why the window could not be opened, for standard error.
  const std::string& window_error() const { return window_error_; }

 private:
  void on_frame();
  // Whether the next --screenshot-at moment has come.
  bool timed_screenshot_due(uint64_t now) const;
  void save_screenshot(const std::string& what, const std::string& path, const ScreenImage& image);
  void output_failed(const std::string& what, const std::string& path, const std::string& error);
  void note_recording_limit();
  int finish(const RunEnd& end);
  [[noreturn]] void end_now(const RunEnd& end);
  // Learns the fate of a window still opening: at once when `wait`, else only if it is known
  // already. A window that failed cuts the run off (WindowFailed).
  void settle_window(bool wait);
  struct WindowFailed {};
  // The run's effects go out from here on (what the program wrote meanwhile first).
  void let_effects_out();
  // What end_now throws through the program, with the status finish() gave.
  struct CutOff {
    int exit_status;
  };

  const Options& options_;
  Frontend* frontend_;
  std::optional<ScriptRunner> script_;
  void wake_for_script();
  std::optional<uint64_t> timeout_ns_;
  std::size_t next_timed_screenshot_ = 0;
  std::optional<ScreenImage> last_graphics_;
  std::unique_ptr<Recorder> recorder_;
  std::optional<StatusLine> status_;
  bool outputs_failed_ = false;
  bool limit_noted_ = false;
  bool finished_ = false;
  bool in_frame_ = false;
  bool window_known_ = true;
  std::function<void()> window_opened_hook_;
  std::string window_error_;
};

}  // namespace host
