// Test helper: the loupe executable of the build, run as a user runs it, with its exit status
// and what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace loupe_binary {

// The executable beside the build's data directory.
inline const std::string loupe = std::string(LOUPE_DATA_DIR) + "/../host/loupe";

struct Result {
  int status = -1;     // the exit status; -1 when it ended by a signal
  std::string output;  // standard output and standard error together
};

enum class Display { hidden, kept };

// Runs `prefix loupe arguments` through the shell (prefix: environment settings, ulimit ...).
inline Result run(const std::string& arguments, Display display = Display::hidden, const std::string& prefix = "") {
  const std::string environment = display == Display::hidden ? "env -u DISPLAY -u WAYLAND_DISPLAY " : "";
  const std::string command = prefix + environment + "'" + loupe + "' " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// The program itself ran when its closing lines or its output began (the byte 0xFE starts them).
inline bool program_ran(const Result& r) { return r.output.find('\xFE') != std::string::npos; }

}  // namespace loupe_binary
