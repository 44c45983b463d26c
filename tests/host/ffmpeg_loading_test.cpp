// FFmpeg's libraries are loaded by the runs that record a video and by no other: the loader's
// own account of the files it opens (LD_DEBUG=files) names libavformat only then.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/loupe_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FfmpegLoading, OnlyARunThatRecordsAVideoLoadsFfmpeg) {
  if (!fs::exists(loupe_binary::loupe)) GTEST_SKIP() << "loupe is not built";
  const loupe_test::ScratchFolder folder;
  struct Case {
    const char* output;  // what the run records, or nothing
    bool loads_ffmpeg;
  };
  for (const Case& c : {Case{"", false}, Case{"run.gif", false}, Case{"run.png", false}, Case{"run.mkv", true}}) {
    SCOPED_TRACE(c.output);
    std::string arguments = "--headless --speed max --timeout 0.5";
    const std::string output = folder.file(c.output);
    if (std::string(c.output).ends_with(".png")) arguments += " --screenshot '" + output + "'";
    else if (*c.output != '\0') arguments += " --record '" + output + "'";
    const loupe_binary::Result result = loupe_binary::run(arguments, loupe_binary::Display::hidden, "LD_DEBUG=files ");
    EXPECT_EQ(result.status, 3) << result.output.substr(0, 2000);  // stopped by --timeout
    EXPECT_EQ(result.output.find("libavformat") != std::string::npos, c.loads_ffmpeg);
    if (*c.output != '\0') {
      EXPECT_TRUE(fs::exists(output));
    }
  }
}

}  // namespace
