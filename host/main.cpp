// loupe: the command line, the choice of window or headless, the data directory, then the run.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/capture/output_paths.h"
#include "host/cli/data_dir.h"
#include "host/cli/data_files_check.h"
#include "host/cli/exit_status.h"
#include "host/cli/options.h"
#include "host/frontend/frontend.h"
#include "host/run/builtin_tour.h"
#include "host/run/launch.h"
#include "host/run/run.h"
#include "host/script/script.h"

#ifdef LOUPE_HAVE_SDL
#include "host/window/sdl_frontend.h"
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

// Opens the window of a window frontend; null with the reason in `why_not` when it cannot.
std::unique_ptr<host::Frontend> open_window_frontend([[maybe_unused]] const host::Options& options,
                                                     std::string& why_not) {
#ifdef LOUPE_HAVE_SDL
  return host::open_sdl_frontend(options, why_not);
#else
  why_not = "no window frontend built";
  return nullptr;
#endif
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
  std::optional<host::Script> script;
  if (!host::load_script(options, script)) return EXIT_BAD_COMMAND_LINE;
  if (std::string error; !host::check_output_paths(options, script, error)) {
    std::fputs(error.c_str(), stderr);
    return EXIT_BAD_COMMAND_LINE;
  }

  std::unique_ptr<host::Frontend> frontend;
  if (!options.headless) {
    std::string why_not;
    if (!display_available()) {
      std::fputs("loupe: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n", stderr);
    } else if (frontend = open_window_frontend(options, why_not); !frontend) {
      // SDL's invisible drivers (a display that cannot be reached) say "no display ..." themselves.
      std::fprintf(stderr, "loupe: %s; running headless\n", why_not.c_str());
    }
  }
  options.profile.real_time = options.real_time.value_or(frontend != nullptr);
  // Headless and without a script, the demonstration plays its built-in tour and ends by itself.
  if (!frontend && !script && !options.playground) script = host::builtin_tour();

  const std::string data_dir = options.data_dir.empty() ? host::choose_data_dir(host::default_data_dirs())
                                                        : options.data_dir;
  options.data_dir = data_dir;
  if (!data_dir.empty() && chdir(data_dir.c_str()) != 0) {
    std::fprintf(stderr, "loupe: cannot enter the data directory %s: %s\n", data_dir.c_str(), std::strerror(errno));
    return EXIT_BAD_COMMAND_LINE;
  }
  for (const std::string& warning : host::check_data_files(data_dir)) {
    std::fprintf(stderr, "loupe: warning: %s\n", warning.c_str());
  }

  host::Run run(options, frontend.get(), std::move(script));
  const int status = host::run_program(run, options.playground);
  if (frontend && frontend->display_lost()) {
    // Every output is finished and the window's thread has ended; the display libraries' exit
    // handlers would wait for ever on the broken connection.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
