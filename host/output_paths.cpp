// Every output of the command line and of the script, looked at before the machine starts.
#include "host/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace host {

namespace {

struct Output {
  std::string what;  // the option, or the script's line
  std::string path;  // absolute
};

std::vector<Output> outputs_of(const Options& options, const std::optional<Script>& script) {
  std::vector<Output> list;
  const auto add = [&list](std::string what, const std::string& path) {
    if (!path.empty()) list.push_back({std::move(what), path});
  };
  add("--screenshot", options.screenshot);
  add("--screenshot-last-graphics", options.screenshot_last_graphics);
  for (const TimedScreenshot& shot : options.screenshots_at) add("--screenshot-at", shot.file);
  add("--dump-state", options.dump_state);
  add("--record", options.record);
  if (script) {
    for (const ScriptEvent& event : script->events) {
      if (event.action == ScriptAction::screenshot) add("the script's screenshot (line " + std::to_string(event.line) + ")", event.file);
    }
  }
  return list;
}

// Why the file cannot be written, or an empty string when it can.
std::string unwritable(const std::string& path) {
  namespace fs = std::filesystem;
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode)) return "is a directory";
    // A device or pipe is written in place; a file is replaced through its directory.
    if (!S_ISREG(target.st_mode)) return ::access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
  }
  const fs::path directory = fs::path(path).parent_path();
  struct stat folder {};
  if (::stat(directory.c_str(), &folder) != 0) return "the directory " + directory.string() + " does not exist";
  if (!S_ISDIR(folder.st_mode)) return directory.string() + " is not a directory";
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    return "the directory " + directory.string() + " cannot be written: " + std::strerror(errno);
  }
  return {};
}

// Whether the path is something other than a file (a device, a pipe), which outputs may share.
bool is_special(const std::string& path) {
  struct stat target {};
  return ::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
}

// The file a path names, links followed as far as they lead.
std::string same_file_key(const std::string& path) {
  std::error_code error;
  const auto resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved.string();
}

}  // namespace

bool check_output_paths(const Options& options, const std::optional<Script>& script, std::string& error) {
  // The window's keys write into the capture directory: it is checked like an output's.
  if (!options.capture_dir.empty() && ::access(options.capture_dir.c_str(), W_OK | X_OK) != 0) {
    error = "loupe: --capture-dir " + options.capture_dir + ": cannot be written: " + std::strerror(errno) + "\n";
    return false;
  }
  const std::vector<Output> list = outputs_of(options, script);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (const std::string why = unwritable(list[i].path); !why.empty()) {
      error = "loupe: " + list[i].what + " " + list[i].path + ": " + why + "\n";
      return false;
    }
    for (std::size_t j = 0; j < i && !is_special(list[i].path); ++j) {
      if (same_file_key(list[i].path) == same_file_key(list[j].path)) {
        error = "loupe: " + list[j].what + " and " + list[i].what + " both write " + list[i].path +
                ": give each output a file of its own\n";
        return false;
      }
    }
  }
  return true;
}

}  // namespace host
