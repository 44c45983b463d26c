// The loupe executable itself: exit statuses, the headless fallback and what it prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "host/capture/png_writer.h"
#include "host/screen/screen_image.h"
#include "tests/host/gif_decode.h"
#include "tests/host/loupe_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

using loupe_binary::Display;
using loupe_binary::loupe;
using loupe_binary::Result;
using loupe_binary::run;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(loupe)) GTEST_SKIP() << "loupe is not built";
  }

  // The files a test writes, in a folder of its own that goes with the test.
  std::string temp_file(const std::string& name) const { return folder_.file(name); }

  loupe_test::ScratchFolder folder_;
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
      {"--headless --record-from -1", "--record-from: '-1' is not a number of seconds (0 or more)"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_LT(r.output.size(), 300u) << r.output;
    EXPECT_EQ(r.output.find("\xFE"), std::string::npos) << "the program ran: " << r.output;
  }
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CommandLine, HelpNamesTheFiguresOfEverySpeed) {
  const Result r = run("--help");
  for (const char* figure : {"isa8 (8-bit ISA, 1 MB/s)", "isa (16-bit ISA, 3 MB/s)", "vlb (VESA local bus, 16 MB/s)",
                             "pci (PCI, 30 MB/s)", "max (free video bus)", "386 (386DX-33)", "486 (486DX2-66)",
                             "pentium (Pentium 100)", "host (host CPU)"}) {
    EXPECT_NE(r.output.find(figure), std::string::npos) << figure;
  }
}

TEST_F(CommandLine, EachSpeedDrawsTheSameFramesInRepeatedHeadlessRuns) {
  // Two emulated seconds: the picture comes up through the video window, so the bus decides
  // how far the run gets; the same bus must get exactly as far every time.
  const std::regex whole_run("whole run: ([0-9.]+) s, ([0-9]+) frames drawn");
  std::string isa8_hash, pci_hash;
  long isa8_frames = 0, pci_frames = 0;
  for (const std::string speed : {"isa8", "isa", "pci"}) {
    std::string frames[2], hashes[2];
    for (int repeat = 0; repeat < 2; ++repeat) {
      const std::string dump = temp_file("speed-" + speed + ".json");
      const Result r = run("--headless --timeout 2 --verbose --cpu host --speed " + speed + " --dump-state '" + dump +
                           "' --script-text 'wait 0.5\ntap space\nmouse move 300 200'");
      EXPECT_EQ(r.status, 3) << r.output;
      std::smatch match;
      ASSERT_TRUE(std::regex_search(r.output, match, whole_run)) << r.output;
      frames[repeat] = match[2].str();
      EXPECT_EQ(match[1].str().substr(0, 2), "2.") << "the run ends at the first retrace after 2 s";
      std::ifstream in(dump);
      const nlohmann::json state = nlohmann::json::parse(in);
      hashes[repeat] = state["screen_hash"].get<std::string>() + " after " +
                       std::to_string(state["counters"]["retraces"].get<long>()) + " retraces";
    }
    EXPECT_EQ(frames[0], frames[1]) << speed;
    EXPECT_EQ(hashes[0], hashes[1]) << speed;
    if (speed == "isa8") isa8_hash = hashes[0], isa8_frames = std::stol(frames[0]);
    if (speed == "pci") pci_hash = hashes[0], pci_frames = std::stol(frames[0]);
  }
  // And the bus matters: the slow card is still drawing when the fast one has long finished.
  EXPECT_NE(isa8_hash, pci_hash);
  EXPECT_LT(isa8_frames, pci_frames);
}

TEST_F(CommandLine, AKeyHeldFiveMillisecondsTypesInTheLineEditor) {
  // Script keys reach the keyboard controller at their own moments, not at the next retrace: the
  // editor, reading the keys many times a millisecond, sees each one down.
  const std::string dump = temp_file("quick.json");
  const Result r = run("--headless --playground --dump-state '" + dump +
                       "' --script-text 'wait 2\ntap f1\nwait 0.5\npress a\nwait 0.005\nrelease a\nwait 0.4\n"
                       "press b\nwait 0.005\nrelease b\nwait 0.4\ntap enter\nwait 0.3\ntap esc\nwait 0.5\ntap esc'");
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["editor_lines"], nlohmann::json::array({"6162", ""})) << "a b, Enter; then a line left with Esc";
}

// A whole run, to the program's closing lines: every frame is the monitor's 640 x 480, and the
// last is the final text screen, held for a second after the run's end.
TEST_F(CommandLine, RecordWritesTheRunAsAGifThatEndsOnItsFinalScreenHeldASecond) {
  const std::string gif = temp_file("run.gif"), end = temp_file("end.png"), dump = temp_file("end.json");
  const Result r = run("--headless --record '" + gif + "' --screenshot '" + end + "' --dump-state '" + dump + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::optional<gif_test::Decoded> d = gif_test::decode(gif);
  ASSERT_TRUE(d) << "not a readable GIF";
  EXPECT_EQ(d->width, 640);
  EXPECT_EQ(d->height, 480);
  for (const GifImageDesc& frame : d->descriptors) {
    EXPECT_LE(frame.Left + frame.Width, 640);
    EXPECT_LE(frame.Top + frame.Height, 480);
  }
  int total = 0;
  for (const int delay : d->delays) total += delay;
  std::ifstream in(dump);
  const double seconds = nlohmann::json::parse(in)["emulated_seconds"];
  EXPECT_NEAR(total, seconds * 100 + 100, 3) << "the run from its first retrace on, and a second more";
  EXPECT_GE(d->delays.back(), 100);
  host::ScreenImage last;
  std::string error;
  ASSERT_TRUE(host::read_indexed_png(end, last, error)) << error;
  ASSERT_EQ(last.width, 720) << "the run ends on the text screen";
  EXPECT_EQ(d->canvases.back(), gif_test::as_canvas(host::monitor_frame(last), d->width, d->height));
}

TEST_F(CommandLine, RecordWritesTheSameGifInRepeatedHeadlessRuns) {
  const std::string gif = temp_file("run.gif"), again = temp_file("again.gif");
  const Result r = run("--headless --timeout 2 --record '" + gif + "'");
  ASSERT_EQ(r.status, 3) << r.output;
  const std::optional<gif_test::Decoded> d = gif_test::decode(gif);
  ASSERT_TRUE(d) << "not a readable GIF";
  EXPECT_GT(d->canvases.size(), 10u);
  EXPECT_LE(d->canvases.size(), 82u);  // at most 40 frames a second at 60 Hz, the first and the final one
  ASSERT_EQ(run("--headless --timeout 2 --record '" + again + "'").status, 3);
  EXPECT_EQ(file_bytes(gif), file_bytes(again));
}

TEST_F(CommandLine, ARecordingThatCannotBeWrittenIsRefusedBeforeAnythingRuns) {
  const Result r = run("--headless --record /nonexistent-folder/run.gif");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("--record"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("\xFE"), std::string::npos) << "the program ran: " << r.output;
}

TEST_F(CommandLine, WithADisplayTheWindowOpensAndTheRunGoesOnInIt) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display here: run under xvfb-run to test the real window";
  const Result r = run("--virtual-time --timeout 1 --scale 1 --verbose", Display::kept);
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_EQ(r.output.find("running headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("whole run: 1.0"), std::string::npos) << r.output;
}

}  // namespace
