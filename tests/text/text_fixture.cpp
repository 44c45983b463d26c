/*
 * Switches the working directory for an object's lifetime; when the old path could not be read,
 * previous_ stays empty and nothing is restored.
 */
#include "tests/text/text_fixture.h"

#include <unistd.h>

#include <climits>

namespace text_test {

WorkingDirectory::WorkingDirectory(const std::string& directory) {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) != nullptr) previous_ = buffer;
  EXPECT_EQ(chdir(directory.c_str()), 0) << directory;
}

WorkingDirectory::~WorkingDirectory() {
  if (!previous_.empty()) {
    EXPECT_EQ(chdir(previous_.c_str()), 0);
  }
}

}  // namespace text_test
