// Output files are complete or absent: the target changes only when a whole file replaces it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/capture/output_file.h"
#include "host/cli/stop_signals.h"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) /
              ("loupe-output-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {})); }

  fs::path folder_;
};

TEST_F(OutputFileTest, TheTargetChangesOnlyAtCommitAndADiscardLeavesItAsItWas) {
  const std::string target = path("shot.png");
  std::string error;
  ASSERT_TRUE(host::write_output_file(target, "old", error)) << error;
  {
    host::OutputFile file;
    ASSERT_TRUE(file.open(target, error)) << error;
    // The temporary is unnamed where the file system allows; a named one sits beside the target.
    if (!file.writing_path().empty()) {
      EXPECT_EQ(fs::path(file.writing_path()).parent_path(), folder_);
    }
    ASSERT_TRUE(file.write("half", error));
    EXPECT_EQ(read(target), "old");
  }  // never committed
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(entries(), 1u);

  host::OutputFile file;
  ASSERT_TRUE(file.open(target, error));
  ASSERT_TRUE(file.write("new and whole", error));
  ASSERT_TRUE(file.commit(error)) << error;
  EXPECT_EQ(read(target), "new and whole");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, ALinkStaysAndTheFileItNamesIsReplacedWithItsMode) {
  const std::string real = path("real.json"), link = path("link.json");
  std::string error;
  ASSERT_TRUE(host::write_output_file(real, "1", error));
  ::chmod(real.c_str(), 0640);
  fs::create_symlink(real, link);
  ASSERT_TRUE(host::write_output_file(link, "2", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(real), "2");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms(0640));
}

TEST_F(OutputFileTest, ADanglingLinkStaysAndTheFileItNamesIsMade) {
  const std::string link = path("link.png");
  fs::create_symlink("made/by/the/link.png", link);
  fs::create_directories(folder_ / "made/by/the");
  std::string error;
  ASSERT_TRUE(host::write_output_file(link, "whole", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(path("made/by/the/link.png")), "whole");
  EXPECT_EQ(host::output_target(link), path("made/by/the/link.png"));
}

// Where a temporary has a name (a file system without unnamed ones), the next run that writes in
// its directory removes those that ended processes of ours left, and nothing else.
TEST_F(OutputFileTest, StaleTemporariesOfEndedProcessesAreRemoved) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  int raw = 0;
  ASSERT_EQ(waitpid(ended, &raw, 0), ended);
  const std::string dead = ".run.loupe-" + std::to_string(ended) + "-a1B2c3.mkv";
  const std::string alive = ".run.loupe-" + std::to_string(getppid()) + "-a1B2c3.mkv";
  const char* kept[] = {"run.loupe-1-a1B2c3.mkv", ".run-a1B2c3.mkv", ".notes.loupe-x-a1B2c3.txt"};
  for (const std::string& name : {dead, alive}) std::ofstream(path(name.c_str())) << "part";
  for (const char* name : kept) std::ofstream(path(name)) << "the user's";
  EXPECT_EQ(host::remove_stale_temporaries(folder_.string()), 1);
  EXPECT_FALSE(fs::exists(path(dead.c_str())));
  EXPECT_TRUE(fs::exists(path(alive.c_str())));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(path(name))) << name;
}

// A file opened while a standard descriptor is closed never takes its number: what is written to
// standard output must not land in it.
TEST_F(OutputFileTest, AnOutputNeverGetsAStandardDescriptor) {
  const pid_t child = fork();
  if (child == 0) {
    ::close(1);
    host::OutputFile file;
    std::string error;
    if (!file.open(path("shot.png"), error)) _exit(1);
    if (file.fd() <= 2) _exit(2);
    if (!file.write("picture", error) || !file.commit(error)) _exit(3);
    _exit(0);
  }
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << WEXITSTATUS(raw);
  EXPECT_EQ(read(path("shot.png")), "picture");
}

TEST_F(OutputFileTest, FailuresSayWhyAndLeaveNothing) {
  std::string error;
  EXPECT_FALSE(host::write_output_file(path("missing/x.png"), "x", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(host::write_output_file(folder_.string(), "x", error));
  EXPECT_EQ(error, "is a directory");
  // A device is written in place (it cannot be renamed over), and its errors still count.
  EXPECT_FALSE(host::write_output_file("/dev/full", "x", error));
  EXPECT_NE(error.find("No space"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(host::write_output_file("/dev/null", "x", error)) << error;
  EXPECT_EQ(entries(), 0u);
}

using OutputFileDeathTest = OutputFileTest;

TEST_F(OutputFileDeathTest, ASecondStopSignalEndsAtOnceAndLeavesNoTemporary) {
  const std::string target = path("run.gif");
  EXPECT_EXIT(
      {
        host::catch_stop_signals();
        host::OutputFile file;
        std::string error;
        if (!file.open(target, error) || !file.write("part of a recording", error)) std::exit(1);
        std::raise(SIGTERM);  // noted: the run would power off at its next retrace
        if (host::stop_signal() != SIGTERM) std::exit(2);
        std::raise(SIGTERM);  // the second: at once
        std::exit(3);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(entries(), 0u);
}

}  // namespace
