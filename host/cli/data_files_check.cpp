// The font file's presence and size.
#include "host/cli/data_files_check.h"

#include <sys/stat.h>

namespace host {

namespace {

// Adds at most one warning, since the branches exclude each other; a file of exactly
// FONT_FILE_BYTES gets none. The size is judged only after stat succeeds and shows a regular file,
// which a symbolic link to one also passes.
void check_font(const std::string& directory, std::vector<std::string>& warnings) {
  const std::string path = directory + "/data.fnt";
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) {
    warnings.push_back("data.fnt is not in " + directory + ": the program's text is in its built-in 8 x 16 font");
  } else if (!S_ISREG(file.st_mode)) {
    warnings.push_back(path + " is not a file: the program's text is in its built-in 8 x 16 font");
  } else if (file.st_size < FONT_FILE_BYTES) {
    warnings.push_back(path + " has " + std::to_string(file.st_size) + " bytes, the font needs " +
                       std::to_string(FONT_FILE_BYTES) + ": the program's text is in its built-in 8 x 16 font");
  } else if (file.st_size > FONT_FILE_MOST_BYTES) {
    warnings.push_back(path + " has " + std::to_string(file.st_size) + " bytes, more than a font file can be (at most " +
                       std::to_string(FONT_FILE_MOST_BYTES) + "): the program's text is in its built-in 8 x 16 font");
  } else if (file.st_size > FONT_FILE_BYTES) {
    // The upper limit was tested before, so this covers 7681 to 65536 bytes, where the font is
    // still used.
    warnings.push_back(path + " has " + std::to_string(file.st_size) + " bytes, not the font's " +
                       std::to_string(FONT_FILE_BYTES) + ": only the first " + std::to_string(FONT_FILE_BYTES) +
                       " are its glyphs");
  }
}

}  // namespace

std::vector<std::string> check_data_files(const std::string& directory) {
  std::vector<std::string> warnings;
  // Without this, an empty directory would make the path /data.fnt, in the root directory.
  const std::string where = directory.empty() ? "." : directory;
  check_font(where, warnings);
  return warnings;
}

}  // namespace host
