// What `cmake --install` puts in place for a desktop: the program, its data files, the manual
// page made from --help, the desktop entry with its icon, and the licences.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Packaging, InstallPutsTheProgramItsManualDesktopEntryIconAndLicences) {
  const fs::path build = fs::path(LOUPE_DATA_DIR).parent_path();
  if (!fs::exists(build / "host" / "loupe.6")) GTEST_SKIP() << "no manual page built (help2man is missing)";
  const fs::path prefix = fs::path(::testing::TempDir()) / ("loupe-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const std::string command = "cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* file : {"bin/loupe", "share/loupe/tafi3.pcx", "share/loupe/data.fnt", "share/man/man6/loupe.6",
                           "share/applications/loupe.desktop", "share/icons/hicolor/scalable/apps/loupe.svg",
                           "share/doc/loupe/LICENSE", "share/doc/loupe/CREDITS.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // The manual page is the help: every option is in it.
  const std::string manual = read_file(prefix / "share/man/man6/loupe.6");
  for (const char* option : {"\\-\\-adapter", "\\-\\-record\\-limit", "\\-\\-screenshot\\-at", "\\-\\-exit\\-at\\-end",
                             "Ctrl+F1", "built\\-in tour"}) {
    EXPECT_NE(manual.find(option), std::string::npos) << option;
  }
  const std::string entry = read_file(prefix / "share/applications/loupe.desktop");
  EXPECT_NE(entry.find("\nExec=loupe\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=loupe\n"), std::string::npos) << entry;
  fs::remove_all(prefix);
}

}  // namespace
