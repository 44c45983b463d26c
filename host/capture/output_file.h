// Output files that are complete or absent: everything the host writes (screenshots, the state
// dump, recordings) goes to a temporary file in its target's directory and gets the target's
// name only when it is whole, so a failed or interrupted write never leaves half a file, and an
// existing file is replaced only by a complete one.
//
// The temporary has no name at all where the file system allows (O_TMPFILE): a crash or
// `kill -9` then leaves nothing behind. Elsewhere it is a hidden file named
// ".<stem>.loupe-<pid>-XXXXXX<extension>", and the first output opened in a directory removes
// the ones that a process of ours, no longer running, left there.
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
  bool is_open() const { return fd_ >= 0; }

  // The descriptor to write through (never a standard descriptor), and the target it will get.
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // The temporary's name while it has one (empty for an unnamed temporary or a device).
  const std::string& writing_path() const { return writing_path_; }

  // Writes all of `bytes`; false, with the reason, on any failure (the file is then unusable).
  bool write(std::string_view bytes, std::string& error);

  // Flushes and closes the file and puts it in place under the target's name. False, with the
  // reason, if any step fails; the temporary is then removed and the target is as it was.
  bool commit(std::string& error);
  // Removes the temporary (nothing happens to the target).
  void discard();

 private:
  bool give_name(std::string& error);

  std::string path_;          // the target
  std::string writing_path_;  // the named temporary, or the target itself when written directly
  int fd_ = -1;
  bool direct_ = false;
  bool unnamed_ = false;
  int registered_ = -1;  // the temporary's place among those a second stop signal removes
};

// Writes a whole file at once through an OutputFile.
bool write_output_file(const std::string& path, std::string_view bytes, std::string& error);

// The file that writing `path` would replace or make: symbolic links followed as far as they
// lead, a dangling one to the file it names, and the directory made absolute and canonical.
std::string output_target(const std::string& path);

// Removes the hidden temporaries that processes of ours, no longer running, left in `directory`
// (files of this user only, named as above). Returns how many were removed.
int remove_stale_temporaries(const std::string& directory);

}  // namespace host
