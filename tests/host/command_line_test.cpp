// The loupe executable itself: exit statuses, the headless fallback and what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The executable beside the build's data directory.
const std::string loupe = std::string(LOUPE_DATA_DIR) + "/../host/loupe";

struct Result {
  int status = -1;
  std::string output;  // standard output and standard error together
};

Result run(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + loupe + "' " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(loupe)) GTEST_SKIP() << "loupe is not built";
  }
};

TEST_F(CommandLine, WithoutADisplayItSaysSoAndRunsHeadless) {
  // A short timeout stops the demonstration in its first frames.
  const Result r = run("--timeout 0.05");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--timeout"), std::string::npos) << r.output;
  // --headless asks for it, so nothing is said.
  const Result quiet = run("--headless --timeout 0.05");
  EXPECT_EQ(quiet.status, 3);
  EXPECT_EQ(quiet.output.find("running headless"), std::string::npos) << quiet.output;
}

TEST_F(CommandLine, RefusalsEndWithStatus2BeforeAnythingRuns) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--adapter s3", "--adapter"},
      {"--headless --script-text 'wait 1\nwiggle'", "line 2: unknown command 'wiggle'"},
      {"--headless --timeout 0", "--timeout"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\xFE"), std::string::npos) << "the program ran: " << r.output;
  }
}

}  // namespace
