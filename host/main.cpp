// loupe: the command line, the choice of window or headless, the data directory, then the run.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "app/main.h"
#include "host/builtin_tour.h"
#include "host/data_dir.h"
#include "host/data_files_check.h"
#include "host/exit_status.h"
#include "host/frontend.h"
#include "host/options.h"
#include "host/output_paths.h"
#include "host/run.h"
#include "host/script.h"
#include "host/state_dump.h"
#include "playground/playground.h"

#ifdef LOUPE_HAVE_SDL
#include "host/sdl_frontend.h"
#endif

namespace {

using host::EXIT_BAD_COMMAND_LINE;

// The program's entry; its result is the exit status when it gives one.
template <typename Entry>
int run_entry(Entry entry) {
  if constexpr (std::is_void_v<decltype(entry())>) {
    entry();
    return 0;
  } else {
    return static_cast<int>(entry());
  }
}

bool display_available() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Reads and compiles the script; on an error says where and returns false.
bool load_script(const host::Options& options, std::optional<host::Script>& script) {
  std::string text;
  std::string where;
  if (!options.script_file.empty()) {
    // One byte more than a script may have is enough to refuse it: a device that never ends
    // (/dev/zero) is not read to the end.
    std::FILE* file = std::fopen(options.script_file.c_str(), "rb");
    if (file) {
      text.resize(host::MAX_SCRIPT_BYTES + 1);
      text.resize(std::fread(text.data(), 1, text.size(), file));
    }
    if (!file || std::ferror(file)) {
      std::fprintf(stderr, "loupe: cannot read the script %s: %s\n", options.script_file.c_str(), std::strerror(errno));
      if (file) std::fclose(file);
      return false;
    }
    std::fclose(file);
    where = options.script_file + ":";
  } else if (options.has_script_text) {
    text = options.script_text;
    where = "--script-text line ";
  } else {
    return true;
  }
  host::Script compiled;
  host::ScriptError error;
  if (!host::parse_script(text, compiled, error)) {
    if (error.line == 0) {
      std::fprintf(stderr, "loupe: %s %s\n", where.c_str(), error.message.c_str());
    } else {
      std::fprintf(stderr, "loupe: %s%d: %s\n", where.c_str(), error.line, error.message.c_str());
    }
    return false;
  }
  // Screenshot names are the user's, relative to where loupe was started.
  char* cwd = getcwd(nullptr, 0);
  for (host::ScriptEvent& event : compiled.events) {
    if (event.action == host::ScriptAction::screenshot && !event.file.empty() && event.file[0] != '/' && cwd) {
      event.file = std::string(cwd) + "/" + event.file;
    }
  }
  std::free(cwd);
  script = std::move(compiled);
  return true;
}

// The playground's dump: every line that its line editor returned, in order, as the hex of the
// stored bytes ("" for a line abandoned with Escape), so a typing session can be checked.
void add_editor_lines(nlohmann::json& state) {
  static const char digits[] = "0123456789abcdef";
  nlohmann::json lines = nlohmann::json::array();
  for (uint16_t i = 0; i < editor_line_record.count; ++i) {
    const RecordedLine& line = editor_line_record.lines[i];
    std::string hex;
    for (uint16_t j = 0; j < line.length; ++j) {
      hex += digits[line.bytes[j] >> 4];
      hex += digits[line.bytes[j] & 15];
    }
    lines.push_back(hex);
  }
  state["editor_lines"] = lines;
  if (editor_line_record.dropped != 0) state["editor_lines_dropped"] = editor_line_record.dropped;
}

}  // namespace

namespace host {
std::unique_ptr<Frontend> open_window_frontend([[maybe_unused]] const Options& options, std::string& why_not) {
#ifdef LOUPE_HAVE_SDL
  return open_sdl_frontend(options, why_not);
#else
  why_not = "no window frontend built";
  return nullptr;
#endif
}
}  // namespace host

int main(int argc, char** argv) {
  host::Options options;
  const host::ParseOutcome outcome = host::parse_options(argc, argv, options);
  if (!outcome.run) {
    std::fputs(outcome.message.c_str(), outcome.exit_status == 0 ? stdout : stderr);
    return outcome.exit_status;
  }
  std::optional<host::Script> script;
  if (!load_script(options, script)) return EXIT_BAD_COMMAND_LINE;
  if (std::string error; !host::check_output_paths(options, script, error)) {
    std::fputs(error.c_str(), stderr);
    return EXIT_BAD_COMMAND_LINE;
  }

  std::unique_ptr<host::Frontend> frontend;
  if (!options.headless) {
    std::string why_not;
    if (!display_available()) {
      std::fputs("loupe: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n", stderr);
    } else if (frontend = host::open_window_frontend(options, why_not); !frontend) {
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
  if (options.playground) {
    host::add_state_section(add_editor_lines);
    return run.execute([] { return run_entry(playground_main); });
  }
  return run.execute([] { return run_entry(app_main); });
}
