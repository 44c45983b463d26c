// Every output of the command line and of the script, looked at before the machine starts.
#include "host/capture/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "host/capture/output_file.h"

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

// Why a file in this directory cannot be written, or an empty string when it can.
std::string unwritable_directory(const std::filesystem::path& directory) {
  struct stat folder {};
  if (::stat(directory.c_str(), &folder) != 0) return "the directory " + directory.string() + " does not exist";
  if (!S_ISDIR(folder.st_mode)) return directory.string() + " is not a directory";
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    return "the directory " + directory.string() + " cannot be written: " + std::strerror(errno);
  }
  return {};
}

}  // namespace

// Each output's file is found once (links followed, a dangling one to the file it would make) and
// each directory looked at once; two outputs that reach one file, by the same name or through
// links, are found through a set. A device or pipe is written in place and may be shared.
bool check_output_paths(const Options& options, const std::optional<Script>& script, std::string& error) {
  // The window's keys write into the capture directory: it is checked like an output's.
  if (!options.capture_dir.empty() && ::access(options.capture_dir.c_str(), W_OK | X_OK) != 0) {
    error = "loupe: --capture-dir " + options.capture_dir + ": cannot be written: " + std::strerror(errno) + "\n";
    return false;
  }
  const std::vector<Output> list = outputs_of(options, script);
  std::unordered_map<std::string, std::string> directories;  // directory -> why it cannot be written
  std::unordered_map<std::string, std::size_t> files;        // the file -> the output that writes it
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Output& output = list[i];
    const std::string target = output_target(output.path);
    std::string why;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
      why = "is a directory";
    } else if (exists && !S_ISREG(existing.st_mode)) {
      if (::access(target.c_str(), W_OK) != 0) why = std::strerror(errno);
    } else {
      const std::filesystem::path directory = std::filesystem::path(target).parent_path();
      const auto [place, fresh] = directories.try_emplace(directory.string());
      if (fresh) place->second = unwritable_directory(directory);
      why = place->second;
    }
    if (!why.empty()) {
      error = "loupe: " + output.what + " " + output.path + ": " + why + "\n";
      return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) continue;
    if (const auto [place, fresh] = files.try_emplace(target, i); !fresh) {
      const Output& first = list[place->second];
      const std::string how = first.path == output.path ? "" : " (" + first.path + " and " + output.path + " are one file)";
      error = "loupe: " + first.what + " and " + output.what + " both write " + target + how +
              ": give each output a file of its own\n";
      return false;
    }
  }
  return true;
}

}  // namespace host
