// Lossless video recordings: a 30 s run of the demonstration decodes to exactly the screens that
// headless screenshots of the same run show at their moments, each frame at its emulated time;
// the recorder's own rules (one picture size, the record limit, nothing left on failure) with
// small screens of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main.h"
#include "host/capture/png_writer.h"
#include "host/capture/video_recorder.h"
#include "host/run/run.h"
#include "host/script/script.h"
#include "tests/host/video_decode.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

// A screen of the given size whose every pixel says where it is and which frame it belongs to.
host::ScreenImage pattern(uint16_t width, uint16_t height, int frame) {
  host::ScreenImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels[y * width + x] = static_cast<uint8_t>(x / 4 + y * 3 + frame * 7);
  }
  for (int i = 0; i < 256; ++i) {
    image.palette[i * 3] = static_cast<uint8_t>(i);
    image.palette[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    image.palette[i * 3 + 2] = static_cast<uint8_t>(i * 37);
  }
  return image;
}

class VideoRun : public ::testing::Test {
 protected:
  void SetUp() override { loupe_test::fresh_machine(); }
  loupe_test::ScratchFolder scratch_;
};

TEST_F(VideoRun, ThirtySecondsDecodeToTheHeadlessScreenshotsOfTheirMoments) {
  host::Options options;
  options.headless = true;
  options.profile.real_time = false;
  options.record = scratch_.file("run.mkv");
  options.record_limit_mb = 0;
  // Moments while the lens moves (every retrace differs), in the dialog, and on the text screen
  // the program ends with; half a millisecond off the millisecond, so no retrace rounds onto one.
  const std::vector<double> moments = {1.5005, 6.2505, 13.0005, 21.7505, 28.9005, 30.4005};
  for (std::size_t i = 0; i < moments.size(); ++i) {
    options.screenshots_at.push_back({moments[i], scratch_.file("at" + std::to_string(i) + ".png")});
  }
  host::Script script;
  host::ScriptError script_error;
  ASSERT_TRUE(host::parse_script("wait 29\ntap esc\nwait 1\ntap y\n", script, script_error));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(LOUPE_DATA_DIR);
  int status = -1;
  {
    host::Run run(options, nullptr, script);
    status = run.execute([] { return app_main(); });
  }
  std::filesystem::current_path(previous);
  ASSERT_EQ(status, 0);

  std::vector<loupe_test::DecodedFrame> frames;
  loupe_test::VideoFile file;
  std::string error;
  // Pixels only near the moments: the rest needs only its time.
  const auto near_a_moment = [&](int64_t ms) {
    for (const double moment : moments) {
      if (std::abs(ms - static_cast<int64_t>(moment * 1000)) <= 20) return true;
    }
    return false;
  };
  ASSERT_TRUE(loupe_test::decode_video(options.record, frames, error, &file, near_a_moment)) << error;
  EXPECT_EQ(file.codec, "zmbv");
  EXPECT_EQ(file.width, host::VIDEO_WIDTH);
  EXPECT_EQ(file.height, host::VIDEO_HEIGHT);
  // Every retrace of a run of about 31 s, at 60 and 70 Hz.
  ASSERT_GT(frames.size(), 1800u);
  for (std::size_t i = 1; i < frames.size(); ++i) ASSERT_GT(frames[i].ms, frames[i - 1].ms) << "frame " << i;
  EXPECT_GT(frames.back().ms, 30'500);

  for (std::size_t i = 0; i < moments.size(); ++i) {
    host::ScreenImage shot;
    ASSERT_TRUE(host::read_indexed_png(options.screenshots_at[i].file, shot, error)) << error;
    const std::vector<uint8_t> want = host::video_frame_rgb(shot);
    // The screenshot is of the first retrace at or after the moment, and the video's times start
    // at the first retrace of the run (within 15 ms of power-on): one frame near the moment must
    // be that screen, pixel for pixel.
    const auto moment_ms = static_cast<int64_t>(moments[i] * 1000);
    bool found = false, near = false;
    for (const loupe_test::DecodedFrame& frame : frames) {
      if (frame.ms < moment_ms - 20 || frame.ms > moment_ms + 20) continue;
      near = true;
      found = found || frame.rgb == want;
    }
    EXPECT_TRUE(near) << "no frame near " << moments[i] << " s";
    EXPECT_TRUE(found) << "no frame near " << moments[i] << " s shows the screenshot's screen";
  }
}

// Every kind of file decodes to the frames it was given, at their times; other screen sizes are
// stretched to 640 x 480 by whole pixels.
TEST_F(VideoRun, EveryContainerKeepsTheColoursAndTimesOfItsFrames) {
  for (const char* name : {"a.mkv", "a.webm", "a.mp4"}) {
    SCOPED_TRACE(name);
    host::VideoRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(scratch_.file(name), error)) << error;
    std::vector<std::vector<uint8_t>> given;
    for (int frame = 0; frame < 5; ++frame) {
      const host::ScreenImage image = frame == 3 ? pattern(720, 400, frame) : pattern(640, 480, frame);
      recorder.add_frame(image, 2'000'000'000 + frame * 16'666'667ull);
      given.push_back(host::video_frame_rgb(image));
    }
    ASSERT_TRUE(recorder.close(2'100'000'000, error)) << error;
    std::vector<loupe_test::DecodedFrame> frames;
    ASSERT_TRUE(loupe_test::decode_video(scratch_.file(name), frames, error)) << error;
    ASSERT_EQ(frames.size(), 6u) << "five frames and the last again at the end";
    const int64_t times[] = {0, 17, 33, 50, 67, 100};
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].ms, times[i]) << "frame " << i;
      EXPECT_EQ(frames[i].rgb, given[std::min<std::size_t>(i, 4)]) << "frame " << i;
    }
  }
  // A text screen keeps its cells' first eight columns and drops the blank ninth.
  const host::ScreenImage text = pattern(720, 400, 0);
  const std::vector<uint8_t> stretched = host::video_frame_rgb(text);
  EXPECT_EQ(stretched[(0 * 640 + 8) * 3], text.palette[text.pixels[9] * 3]);
  EXPECT_EQ(stretched[(6 * 640 + 0) * 3], text.palette[text.pixels[5 * 720] * 3]);
}

// The limit keeps back what the containers add and the packet that would pass it, no more: the
// file fills nearly all of it.
TEST_F(VideoRun, TheLimitEndsTheRecordingWithACompleteFileNearlyAsLargeAsIt) {
  const struct {
    const char* name;
    uint64_t limit;
  } cases[] = {{"limited.mkv", 6'000'000}, {"limited.mp4", 1'000'000}, {"limited.webm", 1'000'000}};
  for (const auto& c : cases) {
    host::VideoRecorder recorder;
    std::string error;
    const std::string path = scratch_.file(c.name);
    ASSERT_TRUE(recorder.open(path, error)) << error;
    recorder.set_byte_limit(c.limit);
    // A still picture with a block of noise that changes every frame, as the lens does.
    host::ScreenImage screen = pattern(640, 480, 0);
    uint32_t noise = 1;
    std::size_t kept = 0;  // frames added before the limit was reached
    for (int frame = 0; frame < 1200 && !recorder.limit_reached(); ++frame) {
      for (int y = 100; y < 250; ++y) {
        for (int x = 200; x < 350; ++x) {
          noise = noise * 1664525u + 1013904223u;
          screen.pixels[y * 640 + x] = static_cast<uint8_t>(noise >> 24);
        }
      }
      recorder.add_frame(screen, frame * 16'666'667ull);
      if (!recorder.limit_reached()) ++kept;
    }
    EXPECT_TRUE(recorder.limit_reached()) << c.name;
    ASSERT_TRUE(recorder.close(10'000'000'000, error)) << error;
    EXPECT_LE(std::filesystem::file_size(path), c.limit) << c.name;
    EXPECT_GT(std::filesystem::file_size(path), c.limit * 9 / 10) << c.name;
    std::vector<loupe_test::DecodedFrame> frames;
    ASSERT_TRUE(loupe_test::decode_video(path, frames, error)) << error;
    EXPECT_GT(frames.size(), 2u) << c.name;
    // The frame that reached the limit is the last one the file holds.
    EXPECT_LE(frames.size(), kept + 1) << c.name << ": the video ends where the limit was reached";
    EXPECT_LT(kept, 1200u) << c.name;
  }
}

TEST_F(VideoRun, AnAbandonedOrFailedRecordingLeavesNoFile) {
  {
    host::VideoRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(scratch_.file("abandoned.mkv"), error)) << error;
    recorder.add_frame(pattern(640, 480, 0), 0);
    recorder.abandon();
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path())) << "not even a temporary file";
  host::VideoRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.open(scratch_.file("missing/folder.mkv"), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
