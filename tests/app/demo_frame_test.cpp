// Single frames of the animation loop over a made-up 640 x 800 picture, with the start-up's
// state in force: where the lens and the view appear, what is put back, and what the exit
// request does to the motion.
#include <optional>

#include "tests/app/demo_fixture.h"

namespace demo_test {
namespace {

constexpr uint32_t PICTURE_BYTES = 640u * 800u;

uint8_t picture_pattern(uint32_t x, uint32_t y) { return static_cast<uint8_t>(1 + (x * 7 + y * 11 + (x ^ y)) % 230); }

// Answers every dialog that comes up with N (the DAC holding the sky's colours shows it is up),
// and counts them. Escape is let go first: two keys held together report nothing.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(Timeline& timeline) {
    timeline.watch([this] { on_retrace(); });
  }
  int dialogs() const { return dialogs_; }

 private:
  void on_retrace() {
    const bool up = dac_is(sky_palette);
    const uint64_t now = pc::now_ns();
    if (state_ == State::idle && up) {
      ++dialogs_;
      pc::keyboard_byte(KEY_ESCAPE | 0x80);
      pc::keyboard_byte(KEY_N);
      pressed_at_ = now;
      state_ = State::pressed;
    } else if (state_ == State::pressed && now >= pressed_at_ + ns(0.1)) {
      pc::keyboard_byte(KEY_N | 0x80);
      state_ = State::released;
    } else if (state_ == State::released && !up) {
      state_ = State::idle;
    }
  }

  enum class State { idle, pressed, released };
  State state_ = State::idle;
  uint64_t pressed_at_ = 0;
  int dialogs_ = 0;
};

class DemoFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    switch_on();
    folder_.emplace(LOUPE_DATA_DIR);
    detect_adapter();
    ASSERT_TRUE(enter_svga_640x480());
    ASSERT_TRUE(set_mode(MODE_640X480));  // as the start-up does: a clear screen
    init_font_registry();
    ASSERT_EQ(load_file_font(), 1);

    picture = static_cast<PixelBuffer>(pc::mem_alloc(PICTURE_BYTES));
    for (uint32_t y = 0; y < 800; ++y)
      for (uint32_t x = 0; x < 640; ++x) picture[y * 640 + x] = picture_pattern(x, y);
    original_.assign(picture, picture + PICTURE_BYTES);
    std::memset(&picture_header, 0, sizeof picture_header);
    picture_header.xmax = 639;
    picture_header.ymax = 799;
    for (int i = 0; i < 768; ++i) picture_palette.bytes[i] = static_cast<uint8_t>((i * 5) % 64);
    write_palette(picture_palette);

    mouse_init();
    address_picture(picture_header);
    graphics_state.colour = 192;
    install_tick_counter();
    lens_save_image = static_cast<PixelBuffer>(pc::mem_alloc(uint32_t{LENS_SIZE} * LENS_SIZE));
    lens_motion = LensMotion{};
  }
  void TearDown() override {
    pc::set_frame_hook(nullptr);
    shut_down();
    free_run_buffers();
    folder_.reset();
  }

  bool picture_unchanged() const { return std::memcmp(picture, original_.data(), PICTURE_BYTES) == 0; }

  std::optional<WorkingDirectory> folder_;
  Bytes original_;
};

TEST_F(DemoFrame, FirstFrameShowsTheLensAtTheViewsCornerAndPutsTheBlockBack) {
  // The same lens over a copy of the picture, at the first frame's place (0, 0).
  Bytes expected = original_;
  auto* save = static_cast<PixelBuffer>(pc::mem_alloc(uint32_t{LENS_SIZE} * LENS_SIZE));
  draw_convex_lens(expected.data(), &save, 0, 0, LENS_SIZE, LENS_ZOOM);
  pc::mem_free(save);
  ASSERT_NE(expected, original_) << "the lens changes what it covers";

  ASSERT_TRUE(run_lens_frame());

  const Snapshot shown = snapshot_now();
  int view_faults = 0, border_faults = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (inside(x, y, 15, 5, 610, 470)) {
        view_faults += pixel(shown, x, y) != expected[static_cast<std::size_t>((y - 5) * 640 + x - 15)];
      } else {
        border_faults += pixel(shown, x, y) != 0;
      }
    }
  }
  EXPECT_EQ(view_faults, 0) << "the view with the lens at screen (15, 5)";
  EXPECT_EQ(border_faults, 0) << "nothing is drawn around the view";
  EXPECT_TRUE(picture_unchanged()) << "no lens is left in the picture between frames";

  EXPECT_EQ(lens_motion.x, 20);
  EXPECT_EQ(lens_motion.y, 20);
  EXPECT_EQ(lens_motion.scroll, 0);
  EXPECT_EQ(lens_motion.speed, speed_for_ticks(tick_counter)) << "the frame's own ticks choose the speed";
  EXPECT_EQ(lens_motion.vx, lens_motion.speed);
  EXPECT_EQ(lens_motion.vy, lens_motion.speed);
}

// The view follows the scroll position: a frame with the lens low in the picture shows the rows
// from scroll onwards.
TEST_F(DemoFrame, ViewShowsThePictureFromTheScrollRow) {
  lens_motion.x = 300;
  lens_motion.y = 500;
  lens_motion.scroll = 320;
  ASSERT_TRUE(run_lens_frame());
  const Snapshot shown = snapshot_now();
  int faults = 0;
  for (int y = 0; y < 470; ++y) {
    for (int x = 0; x < 610; ++x) {
      if (inside(x, y + 320, 300, 500, 150, 150)) continue;  // the lens
      faults += pixel(shown, 15 + x, 5 + y) != original_[static_cast<std::size_t>((y + 320) * 640 + x)];
    }
  }
  EXPECT_EQ(faults, 0);
  EXPECT_TRUE(picture_unchanged());
  EXPECT_EQ(lens_motion.y, 520);
  EXPECT_EQ(lens_motion.scroll, 320);
}

TEST_F(DemoFrame, NoResumesWhereTheLensStoppedAndCountsTheDialogsTime) {
  lens_motion = LensMotion{100, 200, -20, 20, 40, 20};
  Timeline timeline;
  Snapshot during;
  timeline.press(0.01, KEY_ESCAPE);  // held when the frame polls the keys
  timeline.release(0.5, KEY_ESCAPE);
  timeline.snapshot(0.8, during);
  timeline.tap(1.0, KEY_N);
  timeline.start();

  ASSERT_TRUE(run_lens_frame());
  ASSERT_TRUE(during.taken);
  EXPECT_TRUE(dac_is(during, sky_palette)) << "the dialog is shown in the sky's colours";
  EXPECT_TRUE(during.pointer_visible);
  EXPECT_EQ(during.motion.x, 80) << "the lens moved before the exit request was read";

  EXPECT_GE(pc::now_ns(), ns(1.1)) << "No answers once the key is let go";
  EXPECT_TRUE(dac_is(picture_palette));
  EXPECT_EQ(mouse_state.visible, 0);
  EXPECT_EQ(lens_motion.x, 80);
  EXPECT_EQ(lens_motion.y, 220);
  EXPECT_EQ(lens_motion.scroll, 60);
  EXPECT_EQ(lens_motion.speed, 100) << "more than ten ticks passed in the dialog";
  EXPECT_EQ(lens_motion.vx, -100);
  EXPECT_EQ(lens_motion.vy, 100);
  EXPECT_TRUE(picture_unchanged());
}

// What the buttons and Escape do before each of three frames, and how many dialogs come up.
struct RequestCase {
  const char* what;
  uint8_t buttons[3];
  bool escape_down[3];
  int dialogs;
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.what; }

class DemoExitRequest : public DemoFrame, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(DemoExitRequest, OpensTheDialogOnEscapeOrARightRelease) {
  const RequestCase& c = GetParam();
  Timeline timeline;
  DialogAnswerer answerer(timeline);
  timeline.start();
  bool escape_down = false;
  for (int frame = 0; frame < 3; ++frame) {
    pc::mouse_buttons(c.buttons[frame]);
    if (c.escape_down[frame] != escape_down) {
      escape_down = c.escape_down[frame];
      pc::keyboard_byte(escape_down ? KEY_ESCAPE : KEY_ESCAPE | 0x80);
    }
    ASSERT_TRUE(run_lens_frame()) << c.what << ", frame " << frame;
  }
  EXPECT_EQ(answerer.dialogs(), c.dialogs) << c.what;
  EXPECT_TRUE(dac_is(picture_palette)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoExitRequest,
    ::testing::Values(RequestCase{"left click", {1, 0, 0}, {false, false, false}, 0},
                      RequestCase{"right click", {2, 0, 0}, {false, false, false}, 1},
                      RequestCase{"right held", {2, 2, 2}, {false, false, false}, 0},
                      RequestCase{"both buttons clicked", {3, 0, 0}, {false, false, false}, 0},
                      RequestCase{"Escape while the left button is held", {1, 1, 0}, {false, true, false}, 1},
                      RequestCase{"Escape while the right button is held", {2, 2, 2}, {false, true, false}, 1}));

}  // namespace
}  // namespace demo_test
