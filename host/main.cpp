// loupe: the command line, the choice of window or headless, the data directory, then the run.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/capture/output_paths.h"
#include "host/cli/data_dir.h"
#include "host/cli/data_files_check.h"
#include "host/cli/exit_status.h"
#include "host/cli/options.h"
#include "host/cli/stop_signals.h"
#include "host/frontend/frontend.h"
#include "host/run/builtin_tour.h"
#include "host/run/launch.h"
#include "host/run/run.h"
#include "host/script/script.h"

#ifdef LOUPE_HAVE_SDL
#include "host/window/sdl_frontend.h"
#include "host/window/sdl_library.h"
#endif

namespace {

using host::EXIT_BAD_COMMAND_LINE;

// A standard descriptor that the caller closed (`>&-`) is opened on /dev/null, so that no file
// the run opens takes its number: the program's closing lines, written to standard output, would
// otherwise go into a recording or a screenshot.
void fill_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);  // only when a lower one was taken meanwhile
  }
}

bool display_available() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Starts opening the window of a window frontend (Frontend::opening); null with the reason in
// `why_not` when there is none to open.
std::unique_ptr<host::Frontend> start_window_frontend([[maybe_unused]] const host::Options& options,
                                                      [[maybe_unused]] std::string& why_not) {
#ifdef LOUPE_HAVE_SDL
  host::prepare_sdl_environment();  // before the window's thread starts
  return host::start_sdl_frontend(options);
#else
  why_not = "no window frontend built";
  return nullptr;
#endif
}

void say_running_headless(const std::string& why) { std::fprintf(stderr, "loupe: %s; running headless\n", why.c_str()); }

void warn(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) std::fprintf(stderr, "loupe: warning: %s\n", warning.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  fill_closed_standard_descriptors();
  host::Options options;
  const host::ParseOutcome outcome = host::parse_options(argc, argv, options);
  if (!outcome.run) {
    std::fputs(outcome.message.c_str(), outcome.exit_status == 0 ? stdout : stderr);
    return outcome.exit_status;
  }
  // From here on a stop signal powers the machine off cleanly, also while the window opens.
  host::catch_stop_signals();
  // The window opens on its own thread while the run is prepared (and, where its outputs allow,
  // while the machine already runs): SDL and the display's connection take longer than all the
  // rest of the start. The window itself appears only once the command line is found good.
  std::unique_ptr<host::Frontend> frontend;
  std::string why_no_window;
  if (!options.headless) {
    if (display_available()) {
      frontend = start_window_frontend(options, why_no_window);
    } else {
      why_no_window = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    }
  }

  std::optional<host::Script> script;
  if (!host::load_script(options, script)) return EXIT_BAD_COMMAND_LINE;
  if (std::string error; !host::check_output_paths(options, script, error)) {
    std::fputs(error.c_str(), stderr);
    return EXIT_BAD_COMMAND_LINE;
  }
  if (!options.headless && !frontend) say_running_headless(why_no_window);

  const std::string data_dir = options.data_dir.empty() ? host::choose_data_dir(host::default_data_dirs())
                                                        : options.data_dir;
  options.data_dir = data_dir;
  if (!data_dir.empty() && chdir(data_dir.c_str()) != 0) {
    std::fprintf(stderr, "loupe: cannot enter the data directory %s: %s\n", data_dir.c_str(), std::strerror(errno));
    return EXIT_BAD_COMMAND_LINE;
  }
  const std::vector<std::string> warnings = host::check_data_files(data_dir);

  // The machine starts before the window is there when nothing of its run leaves the process
  // early; otherwise (a script's input, a recording) its time starts once the window is open.
  bool early = false;
  if (frontend) {
    frontend->show_window();
    early = host::Run::may_start_before_window(options, script.has_value());
    if (std::string why_not; !early && !frontend->opened(why_not)) {
      say_running_headless(why_not);
      frontend.reset();
    }
  }
  if (!early) warn(warnings);

  int status = 0;
  while (true) {
    options.profile.real_time = options.real_time.value_or(frontend != nullptr);
    // Headless and without a script, the demonstration plays its built-in tour and ends by itself.
    if (!frontend && !script && !options.playground) script = host::builtin_tour();
    host::Run run(options, frontend.get(), std::move(script));
    if (early) run.when_window_opened([&warnings] { warn(warnings); });
    status = host::run_program(run, options.playground);
    if (!run.window_failed()) break;
    // The window did not open: its run left no trace, and the run starts anew headless.
    say_running_headless(run.window_error());
    warn(warnings);
    frontend.reset();
    script.reset();
    early = false;
  }
  if (frontend && frontend->display_lost()) {
    // Every output is finished. The display libraries' exit handlers would wait for ever on the
    // broken connection (or beside a window's thread left waiting on a display that never answered).
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
