// The temporary in the target's directory, written, synced and given the target's name.
#include "host/capture/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "host/cli/stop_signals.h"

namespace host {

namespace {

namespace fs = std::filesystem;

std::string reason(int error) { return std::strerror(error); }

// The mode a new file gets from the user's umask, as any file a program creates.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A descriptor above the standard ones: a file opened where standard output was closed would
// otherwise receive everything written there.
int above_standard(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

// The named temporary's pattern for mkostemps, and the length of its suffix.
std::string temporary_pattern(const fs::path& target, std::size_t& suffix) {
  const std::string extension = target.extension().string();
  std::string leaf = ".";  // built by appending: g++ 12 warns falsely on "." + std::string at -O3
  leaf += target.stem().string();
  leaf += ".loupe-";
  leaf += std::to_string(::getpid());
  leaf += "-XXXXXX";
  leaf += extension;
  suffix = extension.size();
  return (target.parent_path() / leaf).string();
}

// A fresh name of that pattern, created empty (the caller replaces it); empty when none can be.
std::string make_named_temporary(const fs::path& target, int& fd, int& error) {
  std::size_t suffix = 0;
  const std::string pattern = temporary_pattern(target, suffix);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd = ::mkostemps(name.data(), static_cast<int>(suffix), O_CLOEXEC);
  error = errno;
  return fd < 0 ? std::string() : std::string(name.data());
}

// Whether unnamed temporaries can be linked in: through /proc, which needs no privilege.
bool can_link_unnamed() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Each directory is cleaned of stale temporaries once per process.
void clean_once(const std::string& directory) {
  static std::mutex guard;
  static std::set<std::string> cleaned;
  std::lock_guard lock(guard);
  if (cleaned.insert(directory).second) remove_stale_temporaries(directory);
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
  discard();
  // A symbolic link stays: the file it points to (or would point to) is the one written.
  const std::string target = output_target(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    error = "is a directory";
    return false;
  }
  path_ = path;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = above_standard(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd_ < 0) {
      error = "cannot write: " + reason(errno);
      return false;
    }
    writing_path_ = target;
    direct_ = true;
    return true;
  }

  const fs::path where(target);
  const std::string directory = where.parent_path().string();
  clean_once(directory);
  const mode_t mode = exists ? (existing.st_mode & 07777) : new_file_mode();
  direct_ = false;
  path_ = target;
  if (can_link_unnamed()) {
    fd_ = above_standard(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd_ >= 0) {
      ::fchmod(fd_, mode);  // the umask applied at open; the target's own mode is kept
      unnamed_ = true;
      return true;
    }
  }
  int failure = 0;
  writing_path_ = make_named_temporary(where, fd_, failure);
  fd_ = above_standard(fd_);
  if (fd_ < 0) {
    if (!writing_path_.empty()) ::unlink(writing_path_.c_str());
    writing_path_.clear();
    error = "cannot create a file in " + directory + ": " + reason(failure != 0 ? failure : errno);
    return false;
  }
  unnamed_ = false;
  registered_ = register_temporary(writing_path_);
  // mkstemp makes the file private; it gets the mode the target has, or a new file's.
  ::fchmod(fd_, mode);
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
      const int why = n < 0 ? errno : ENOSPC;
      error = why == EPIPE ? "cannot write: the pipe's reader is gone" : "cannot write: " + reason(why);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// An unnamed temporary gets a name: the target's own when there is none yet (linkat never
// replaces a file), otherwise a hidden one, which the rename then puts in place.
bool OutputFile::give_name(std::string& error) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    unnamed_ = false;
    direct_ = true;  // already in place: nothing to rename
    return true;
  }
  if (errno != EEXIST) {
    error = "cannot put the file in place: " + reason(errno);
    return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    int placeholder = -1, failure = 0;
    const std::string name = make_named_temporary(path_, placeholder, failure);
    if (name.empty()) {
      error = "cannot put the file in place: " + reason(failure);
      return false;
    }
    ::close(placeholder);
    ::unlink(name.c_str());  // the name only was wanted; another process taking it meanwhile is tried again
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      writing_path_ = name;
      registered_ = register_temporary(writing_path_);
      unnamed_ = false;
      return true;
    }
    if (errno != EEXIST) {
      error = "cannot put the file in place: " + reason(errno);
      return false;
    }
  }
  error = "cannot put the file in place: no free temporary name";
  return false;
}

bool OutputFile::commit(std::string& error) {
  if (!is_open()) {
    error = "the file is not open";
    return false;
  }
  // The data reaches the disk before the name does, so a crash cannot leave an empty file
  // under the target's name. A device need not support it.
  if (::fsync(fd_) != 0 && !direct_ && errno != EINVAL) {
    error = "cannot write: " + reason(errno);
    discard();
    return false;
  }
  if (unnamed_ && !give_name(error)) {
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
  unnamed_ = false;
  direct_ = false;
}

bool write_output_file(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile file;
  return file.open(path, error) && file.write(bytes, error) && file.commit(error);
}

std::string output_target(const std::string& path) {
  fs::path at = fs::absolute(path);
  // Links followed one at a time, as far as they lead (a loop ends the search where it is).
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) break;
    const fs::path next = fs::read_symlink(at, error);
    if (error) break;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(at.parent_path(), error);
  return ((error ? at.parent_path() : folder) / at.filename()).string();
}

namespace {

// The process whose temporary this name is (".<stem>.loupe-<pid>-XXXXXX<extension>", the
// extension without a further dot), or 0 when it is no name of ours.
pid_t temporary_owner(std::string_view name) {
  const auto alphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  if (name.empty() || name[0] != '.') return 0;
  const std::size_t mark = name.rfind(".loupe-");
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::size_t at = mark + 7;
  pid_t owner = 0;
  std::size_t digits = 0;
  for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) && digits < 9; ++at, ++digits) {
    owner = owner * 10 + (name[at] - '0');
  }
  if (digits == 0 || at >= name.size() || name[at] != '-') return 0;
  ++at;
  for (int i = 0; i < 6; ++i, ++at) {
    if (at >= name.size() || !alphanumeric(name[at])) return 0;
  }
  const std::string_view extension = name.substr(at);
  if (!extension.empty() && (extension[0] != '.' || extension.find('.', 1) != std::string_view::npos)) return 0;
  return owner;
}

}  // namespace

int remove_stale_temporaries(const std::string& directory) {
  DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!folder) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = temporary_owner(entry->d_name);
    if (owner == 0) continue;
    // A process of that number still running may be the one writing it.
    if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat file {};
    if (::fstatat(::dirfd(folder), entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(file.st_mode) || file.st_uid != ::getuid()) continue;
    if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

}  // namespace host
