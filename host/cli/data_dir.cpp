// Finding the data directory.
#include "host/cli/data_dir.h"

#include <filesystem>
#include <system_error>

#ifndef LOUPE_BUILD_DATA_DIR
#define LOUPE_BUILD_DATA_DIR ""
#endif
#ifndef LOUPE_INSTALL_DATA_DIR
#define LOUPE_INSTALL_DATA_DIR ""
#endif

namespace host {

namespace fs = std::filesystem;

namespace {
constexpr const char* data_files[] = {"data.fnt", "tafi3.pcx"};

int files_in(const std::string& dir) {
  int count = 0;
  std::error_code ec;
  for (const char* name : data_files) {
    // The error_code overload counts a file that cannot be examined as absent instead of throwing.
    if (fs::is_regular_file(fs::path(dir) / name, ec)) ++count;
  }
  return count;
}
}  // namespace

std::vector<std::string> default_data_dirs() {
  std::vector<std::string> dirs;
  if (*LOUPE_BUILD_DATA_DIR) dirs.emplace_back(LOUPE_BUILD_DATA_DIR);
  if (*LOUPE_INSTALL_DATA_DIR) dirs.emplace_back(LOUPE_INSTALL_DATA_DIR);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Two parents up from the executable: /opt/x/bin/loupe gives /opt/x/share/loupe. If the link
  // cannot be read, this candidate is left out.
  if (!ec) dirs.push_back((exe.parent_path().parent_path() / "share" / "loupe").string());
  return dirs;
}

std::string choose_data_dir(const std::vector<std::string>& candidates) {
  std::string best;
  // Starting at -1 lets an existing directory with neither file win over none at all; the strict
  // comparison below keeps the earlier candidate when counts are equal.
  int best_files = -1;
  for (const std::string& dir : candidates) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    const int files = files_in(dir);
    if (files > best_files) {
      best = dir;
      best_files = files;
    }
  }
  return best;
}

}  // namespace host
