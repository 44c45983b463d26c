// What every frontend's main does around a run: the script and the program's entry.
#include "host/run/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "app/main.h"
#include "host/run/state_dump.h"
#include "playground/playground.h"

namespace host {

namespace {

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

bool load_script(const Options& options, std::optional<Script>& script) {
  std::string text;
  std::string where;
  if (!options.script_file.empty()) {
    // One byte more than a script may have is enough to refuse it: a device that never ends
    // (/dev/zero) is not read to the end.
    std::FILE* file = std::fopen(options.script_file.c_str(), "rb");
    if (file) {
      text.resize(MAX_SCRIPT_BYTES + 1);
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
  Script compiled;
  ScriptError error;
  if (!parse_script(text, compiled, error)) {
    if (error.line == 0) {
      std::fprintf(stderr, "loupe: %s %s\n", where.c_str(), error.message.c_str());
    } else {
      std::fprintf(stderr, "loupe: %s%d: %s\n", where.c_str(), error.line, error.message.c_str());
    }
    return false;
  }
  // Screenshot names are the user's, relative to where loupe was started.
  char* cwd = getcwd(nullptr, 0);
  for (ScriptEvent& event : compiled.events) {
    if (event.action == ScriptAction::screenshot && !event.file.empty() && event.file[0] != '/' && cwd) {
      event.file = std::string(cwd) + "/" + event.file;
    }
  }
  std::free(cwd);
  script = std::move(compiled);
  return true;
}

int run_program(Run& run, bool playground) {
  if (playground) {
    add_state_section(add_editor_lines);
    return run.execute([] { return run_entry(playground_main); });
  }
  return run.execute([] { return run_entry(app_main); });
}

}  // namespace host
