// Output files that are complete or absent: everything the host writes (screenshots, the state
// dump, recordings) goes to a temporary file beside its target and is renamed into place only
// when it is whole, so a failed or interrupted write never leaves half a file, and an existing
// file is replaced only by a complete one.
//
// A target that exists and is not a regular file (a device such as /dev/null or /dev/full, a
// pipe) cannot be replaced by renaming: it is written directly, and its write errors are
// reported all the same.
#pragma once

#include <string>
#include <string_view>

namespace host {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // a file never committed is discarded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary (or opens the device) for `path`. False, with the reason, if it cannot.
  bool open(const std::string& path, std::string& error);
  bool is_open() const { return fd_ >= 0 || !writing_path_.empty(); }

  // The descriptor to write through, and the file it writes: the temporary, whose name keeps
  // the target's extension, so a tool that writes a file itself can be given this path.
  int fd() const { return fd_; }
  const std::string& writing_path() const { return writing_path_; }
  const std::string& path() const { return path_; }

  // Writes all of `bytes`; false, with the reason, on any failure (the file is then unusable).
  bool write(std::string_view bytes, std::string& error);

  // Flushes and closes the file and renames it onto the target. False, with the reason, if any
  // step fails; the temporary is then removed and the target is as it was.
  bool commit(std::string& error);
  // Removes the temporary (nothing happens to the target).
  void discard();

 private:
  std::string path_;          // the target
  std::string writing_path_;  // the temporary, or the target itself when written directly
  int fd_ = -1;
  bool direct_ = false;
  int registered_ = -1;  // the temporary's place among those a second stop signal removes
};

// Writes a whole file at once through an OutputFile.
bool write_output_file(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace host
