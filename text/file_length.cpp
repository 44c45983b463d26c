/*
 * Opens regular files only, refusing others without waiting, and measures an open stream by
 * seeking to its end.
 */
#include "text/file_length.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE* open_data_file(const char* name) {
  // Without O_NONBLOCK, opening a named pipe waits until something writes to it.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    const int why = S_ISDIR(file.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = why;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* opened = ::fdopen(fd, "rb");
  if (opened == nullptr) ::close(fd);
  return opened;
}

// Puts the stream back where it was, so a following read is unaffected; -1 means it cannot be
// measured.
int64_t file_length(std::FILE* file) {
  const off_t position = ::ftello(file);
  if (position < 0) return -1;
  if (::fseeko(file, 0, SEEK_END) != 0) return -1;
  const off_t length = ::ftello(file);
  ::fseeko(file, position, SEEK_SET);
  return length;
}
