// GIF recordings: frames at the emulated refresh with their true times, pictures that did not
// change folded into the frame before, changed rectangles and palette changes that rebuild
// exactly the picture that was recorded, and mode changes that leave nothing behind.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/capture/gif_recorder.h"
#include "host/screen/screen_image.h"
#include "tests/host/gif_decode.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr uint64_t FRAME_60HZ_NS = 1'000'000'000ull / 60;

host::ScreenImage picture(uint16_t width, uint16_t height, int seed) {
  host::ScreenImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>((i / 7) % 16);
  // A small square that moves with the seed, the way the lens moves over the picture.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int px = (seed * 3 + x) % width, py = (seed + y) % height;
      image.pixels[static_cast<std::size_t>(py) * width + px] = 200;
    }
  }
  for (std::size_t i = 0; i < 256; ++i) {
    image.palette[i * 3] = static_cast<uint8_t>(i);
    image.palette[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    image.palette[i * 3 + 2] = static_cast<uint8_t>(i * 5);
  }
  return image;
}

using gif_test::as_canvas;
using gif_test::decode;
using gif_test::Decoded;

class GifRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file("run.gif");
    std::string error;
    ASSERT_TRUE(recorder_.open(path_, error)) << error;
  }

  Decoded finish(uint64_t end_ns) {
    std::string error;
    EXPECT_TRUE(recorder_.close(end_ns, error)) << error;
    std::optional<Decoded> decoded = decode(path_);
    EXPECT_TRUE(decoded) << "not a readable GIF";
    return decoded.value_or(Decoded{});
  }

  // Every frame of the file shows one of the recorded pictures, in the order they came.
  void expect_frames_show_recorded_pictures(const Decoded& d, const std::vector<host::ScreenImage>& recorded) {
    std::size_t next = 0;
    for (std::size_t f = 0; f < d.canvases.size(); ++f) {
      while (next < recorded.size() && as_canvas(recorded[next], d.width, d.height) != d.canvases[f]) ++next;
      ASSERT_LT(next, recorded.size()) << "frame " << f << " shows no recorded picture (or one out of order)";
    }
  }

  loupe_test::ScratchFolder folder_;
  std::string path_;
  host::GifRecorder recorder_;
};

TEST_F(GifRecording, OneSecondAt60HzKeepsTwoFramesOfThreeWithTheirTrueTimes) {
  std::vector<host::ScreenImage> recorded;
  for (int i = 0; i < 60; ++i) {
    recorded.push_back(picture(64, 48, i));
    recorder_.add_frame(recorded.back(), 5'000'000'000ull + i * FRAME_60HZ_NS);  // the run's 5th second
  }
  const Decoded d = finish(6'000'000'000ull);
  ASSERT_EQ(d.canvases.size(), 40u);
  EXPECT_EQ(recorder_.frames_written(), 40u);
  int total = 0;
  for (const int delay : d.delays) {
    EXPECT_GE(delay, 2);
    EXPECT_LE(delay, 3);
    total += delay;
  }
  EXPECT_EQ(total, 100);  // the second lasts a second
  EXPECT_EQ(d.width, 64);
  EXPECT_EQ(d.height, 48);
  EXPECT_TRUE(d.loops);
  expect_frames_show_recorded_pictures(d, recorded);
  // The last picture of the run is what the animation ends on.
  EXPECT_EQ(d.canvases.back(), as_canvas(recorded.back(), 64, 48));
  // Only the square's trail changes from frame to frame.
  EXPECT_LT(d.descriptors[5].Width * d.descriptors[5].Height, 64 * 48 / 4);
}

TEST_F(GifRecording, AStillPictureIsOneFrameThatLastsTheWholeTime) {
  const host::ScreenImage still = picture(32, 24, 0);
  for (int i = 0; i < 120; ++i) recorder_.add_frame(still, i * FRAME_60HZ_NS);
  const Decoded d = finish(2'000'000'000ull);
  ASSERT_EQ(d.canvases.size(), 1u);
  EXPECT_EQ(d.delays[0], 200);
  EXPECT_EQ(d.canvases[0], as_canvas(still, 32, 24));
}

TEST_F(GifRecording, APaletteFadeRecolorsTheWholePictureEveryFrame) {
  std::vector<host::ScreenImage> recorded;
  for (int step = 0; step < 8; ++step) {
    host::ScreenImage image = picture(40, 30, 3);  // the same pixels throughout
    for (uint8_t& component : image.palette) component = static_cast<uint8_t>(component * (8 - step) / 8);
    recorded.push_back(image);
    recorder_.add_frame(image, static_cast<uint64_t>(step) * 3 * FRAME_60HZ_NS);  // every third frame
  }
  const Decoded d = finish(8 * 3 * FRAME_60HZ_NS);
  ASSERT_EQ(d.canvases.size(), 8u);
  for (std::size_t f = 0; f < d.canvases.size(); ++f) {
    EXPECT_EQ(d.canvases[f], as_canvas(recorded[f], 40, 30)) << "frame " << f;
    EXPECT_EQ(d.delays[f], 5);
  }
}

TEST_F(GifRecording, AModeChangeClearsTheLargerPictureAndTheScreenHoldsTheLargest) {
  const host::ScreenImage text = picture(72, 40, 1);      // a text mode's shape, scaled down
  const host::ScreenImage graphics = picture(64, 48, 2);  // then graphics, taller and narrower
  recorder_.add_frame(text, 0);
  recorder_.add_frame(graphics, 10 * FRAME_60HZ_NS);
  recorder_.add_frame(picture(64, 48, 9), 20 * FRAME_60HZ_NS);
  recorder_.add_frame(text, 30 * FRAME_60HZ_NS);
  const Decoded d = finish(40 * FRAME_60HZ_NS);
  ASSERT_EQ(d.canvases.size(), 4u);
  EXPECT_EQ(d.width, 72);
  EXPECT_EQ(d.height, 48);
  // Nothing of the text screen shows beside the graphics one, nor below the text screen after.
  EXPECT_EQ(d.canvases[1], as_canvas(graphics, 72, 48));
  EXPECT_EQ(d.canvases[3], as_canvas(text, 72, 48));
  EXPECT_EQ(d.disposals[0], DISPOSE_BACKGROUND);
  EXPECT_EQ(d.disposals[1], DISPOSE_DO_NOT);
}

TEST_F(GifRecording, APictureShownTooBrieflyGivesWayToTheNext) {
  // Back to the first picture within a hundredth: the animation shows the first picture on.
  const host::ScreenImage a = picture(16, 12, 0), b = picture(16, 12, 1);
  recorder_.add_frame(a, 0);
  recorder_.add_frame(b, 20'000'000);
  recorder_.add_frame(a, 25'000'000);
  const Decoded d = finish(100'000'000);
  ASSERT_EQ(d.canvases.size(), 2u);
  EXPECT_EQ(d.canvases[0], as_canvas(a, 16, 12));
  EXPECT_EQ(d.canvases[1], as_canvas(a, 16, 12));
  EXPECT_EQ(d.delays[0] + d.delays[1], 10);
}

// The pixels changed between two screens 37 pixels wide (four words and five bytes a row), at
// the edges of the words that the comparison reads and between them, and the rectangle that
// the second frame must carry: the smallest one that holds them.
TEST(GifChangedRectangle, AFrameCarriesTheSmallestRectangleHoldingEveryChangedPixel) {
  struct Case {
    std::vector<std::pair<int, int>> changed;  // (x, y)
    int x, y, w, h;
  };
  const std::vector<Case> cases = {
      {{{0, 0}}, 0, 0, 1, 1},
      {{{7, 1}}, 7, 1, 1, 1},
      {{{8, 2}, {9, 2}}, 8, 2, 2, 1},
      {{{36, 4}}, 36, 4, 1, 1},
      {{{31, 2}, {32, 2}}, 31, 2, 2, 1},
      {{{29, 0}, {30, 0}}, 29, 0, 2, 1},
      {{{3, 1}, {33, 3}}, 3, 1, 31, 3},
      {{{15, 0}, {16, 4}, {0, 2}}, 0, 0, 17, 5},
      {{{0, 3}, {36, 3}}, 0, 3, 37, 1},
  };
  loupe_test::ScratchFolder folder;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const host::ScreenImage before = picture(37, 5, 0);
    host::ScreenImage after = before;
    for (const auto& [x, y] : cases[i].changed) after.pixels[static_cast<std::size_t>(y) * 37 + x] ^= 0x55;
    const std::string path = folder.file("rect" + std::to_string(i) + ".gif");
    host::GifRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, error)) << error;
    recorder.add_frame(before, 0);
    recorder.add_frame(after, 3 * FRAME_60HZ_NS);
    ASSERT_TRUE(recorder.close(6 * FRAME_60HZ_NS, error)) << error;
    const std::optional<Decoded> d = decode(path);
    ASSERT_TRUE(d && d->descriptors.size() == 2u);
    const GifImageDesc& rect = d->descriptors[1];
    EXPECT_EQ(std::vector<int>({rect.Left, rect.Top, rect.Width, rect.Height}),
              std::vector<int>({cases[i].x, cases[i].y, cases[i].w, cases[i].h}));
    EXPECT_EQ(d->canvases[1], as_canvas(after, 37, 5));
  }
}

TEST(GifRecorderFiles, AnUnwritablePathIsRefusedWithTheDirectoryThatIsMissing) {
  host::GifRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.open("/nonexistent-directory/run.gif", error));
  EXPECT_NE(error.find("/nonexistent-directory"), std::string::npos) << error;
}

TEST(GifRecorderFiles, ARunWithoutFramesStillLeavesAValidPicture) {
  const loupe_test::ScratchFolder folder;
  const std::string path = folder.file("empty-run.gif");
  std::string error;
  {
    host::GifRecorder recorder;
    ASSERT_TRUE(recorder.open(path, error)) << error;
    ASSERT_TRUE(recorder.close(0, error)) << error;
  }
  const std::optional<Decoded> d = decode(path);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->canvases.size(), 1u);
}

}  // namespace

namespace {

TEST_F(GifRecording, ALimitEndsTheFileCompleteBeforeItWouldGrowBeyondIt) {
  // Noise compresses badly, so every frame costs nearly its whole size.
  host::ScreenImage noise = picture(200, 150, 0);
  uint32_t seed = 1;
  const uint64_t limit = 100'000;
  recorder_.set_byte_limit(limit);
  uint64_t at = 0;
  for (int frame = 0; frame < 200 && !recorder_.limit_reached(); ++frame, at += 3 * FRAME_60HZ_NS) {
    for (uint8_t& pixel : noise.pixels) pixel = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    recorder_.add_frame(noise, at);
  }
  EXPECT_TRUE(recorder_.limit_reached());
  const Decoded d = finish(at);
  EXPECT_GT(d.canvases.size(), 1u);
  EXPECT_LE(std::filesystem::file_size(path_), limit);
  EXPECT_LE(recorder_.limit_reached_at_ns(), at);
}

TEST(GifRecorderFiles, AnAbandonedOrFailedRecordingLeavesNoFile) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "gif-abandoned";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "run.gif").string();
  std::string error;
  {
    host::GifRecorder recorder;
    ASSERT_TRUE(recorder.open(path, error)) << error;
    recorder.add_frame(picture(16, 12, 0), 0);
  }  // destroyed without close
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  host::GifRecorder full;
  ASSERT_TRUE(full.open("/dev/full", error)) << error;
  full.add_frame(picture(16, 12, 0), 0);
  EXPECT_FALSE(full.close(FRAME_60HZ_NS, error));
  EXPECT_NE(error.find("No space"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// What is kept back under the limit is what the next frame would have taken, not the most any
// frame of its size could take: a limit of 1 MB gives a file of nearly 1 MB.
TEST_F(GifRecording, ALimitIsFilledUpToTheFrameThatWouldPassIt) {
  const uint64_t limit = 1'000'000;
  recorder_.set_byte_limit(limit);
  uint64_t at = 0;
  for (int frame = 0; frame < 2000 && !recorder_.limit_reached(); ++frame, at += 3 * FRAME_60HZ_NS) {
    host::ScreenImage screen = picture(640, 480, frame);
    std::fill(screen.pixels.begin(), screen.pixels.end(), static_cast<uint8_t>(frame % 2));  // the whole screen changes
    recorder_.add_frame(screen, at);
  }
  ASSERT_TRUE(recorder_.limit_reached());
  const Decoded d = finish(at);
  EXPECT_GT(d.canvases.size(), 10u);
  EXPECT_LE(std::filesystem::file_size(path_), limit);
  EXPECT_GT(std::filesystem::file_size(path_), limit * 97 / 100);
}

}  // namespace
