// The host's command line: the machine profile, how to run it, and what to save from the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace host {

// A screenshot taken at a moment of emulated time.
struct TimedScreenshot {
  double seconds = 0;
  std::string file;
};

struct Options {
  pc::Profile profile;

  // How to run. Unset real_time means: virtual time headless, real time in a window.
  bool headless = false;
  std::optional<bool> real_time;
  // Emulated seconds after which a run is stopped; unset: 120 s headless, none in a window.
  std::optional<double> timeout_seconds;
  bool playground = false;

  // Scripted input: a file, or the lines given on the command line.
  std::string script_file;
  std::string script_text;
  bool has_script_text = false;

  // What to save. Paths are absolute (the program runs in the data directory).
  std::string screenshot;
  std::string screenshot_last_graphics;
  std::vector<TimedScreenshot> screenshots_at;
  std::string dump_state;
  std::string record;  // a recording of the run at the modelled refresh (GIF or video)
  double record_from = 0.0;  // emulated second at which the recording starts
  uint32_t record_limit_mb = 100;  // the recording ends before it grows beyond this (0: no limit)
  std::string data_dir;
  // Where the window's screenshot and recording keys write; empty: the directory loupe was
  // started in.
  std::string capture_dir;
  bool verbose = false;  // a status line on standard error

  // The window (used by a window frontend only).
  unsigned scale = 0;  // 0: the largest integer scale that fits
  bool fullscreen = false;
  bool sharp_fit = false;  // --fit sharp: fill the height (a whole prescale, then smooth)
  bool mouse_capture = false;
  bool exit_at_end = false;  // the window closes as the program ends, instead of showing its last screen
};

struct ParseOutcome {
  bool run = false;     // false: print `message` and end with `exit_status`
  int exit_status = 0;  // 0 after --help and --version, 2 for a bad command line
  std::string message;  // help, version, or the error (with a hint to --help)
};

// Parses the command line (argv[0] is the program's name). Relative paths of files to write
// or read are made absolute against the current directory.
ParseOutcome parse_options(int argc, const char* const* argv, Options& options);

// The emulated seconds after which a run is stopped, if any.
std::optional<double> effective_timeout(const Options& options, bool windowed);

}  // namespace host
