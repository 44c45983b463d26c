// The temporary beside the target, written, synced and renamed.
#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/stop_signals.h"

namespace host {

namespace {

std::string reason(int error) { return std::strerror(error); }

// The mode a new file gets from the user's umask, as any file a program creates.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
  discard();
  namespace fs = std::filesystem;
  // A symbolic link stays: the file it points to is the one replaced.
  std::string target = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    error = "is a directory";
    return false;
  }
  path_ = path;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) {
      error = "cannot write: " + reason(errno);
      return false;
    }
    writing_path_ = target;
    direct_ = true;
    return true;
  }

  const fs::path where(target);
  const std::string extension = where.extension().string();
  std::string leaf = ".";  // built by appending: g++ 12 warns falsely on "." + std::string at -O3
  leaf += where.stem().string();
  leaf += "-XXXXXX";
  leaf += extension;
  std::string pattern = (where.parent_path() / leaf).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemps(name.data(), static_cast<int>(extension.size()), O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot create a file in " + where.parent_path().string() + ": " + reason(errno);
    return false;
  }
  writing_path_ = name.data();
  registered_ = register_temporary(writing_path_);
  // mkstemp makes the file private; it gets the mode the target has, or a new file's.
  ::fchmod(fd_, exists ? (existing.st_mode & 07777) : new_file_mode());
  direct_ = false;
  path_ = target;
  return true;
}

bool OutputFile::write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = "the file is not open";
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write: " + reason(n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool OutputFile::commit(std::string& error) {
  if (!is_open()) {
    error = "the file is not open";
    return false;
  }
  if (fd_ >= 0) {
    // The data reaches the disk before the name does, so a crash cannot leave an empty file
    // under the target's name. A device need not support it.
    if (::fsync(fd_) != 0 && !direct_ && errno != EINVAL) {
      error = "cannot write: " + reason(errno);
      discard();
      return false;
    }
    const int closed = ::close(fd_);
    const int close_error = errno;
    fd_ = -1;
    if (closed != 0 && close_error != EINTR) {
      error = "cannot write: " + reason(close_error);
      discard();
      return false;
    }
  }
  if (!direct_ && ::rename(writing_path_.c_str(), path_.c_str()) != 0) {
    error = "cannot put the file in place: " + reason(errno);
    discard();
    return false;
  }
  unregister_temporary(registered_);
  registered_ = -1;
  writing_path_.clear();
  return true;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!direct_ && !writing_path_.empty()) ::unlink(writing_path_.c_str());
  unregister_temporary(registered_);
  registered_ = -1;
  writing_path_.clear();
}

bool write_output_file(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile file;
  return file.open(path, error) && file.write(bytes, error) && file.commit(error);
}

}  // namespace host
