// The exit dialog on the 640 x 480 screen with the demonstration's fonts and colours: what it
// shows, the size limits, the answers by key and by mouse, the word wrap of its message, and the
// screen and state it puts back.
#include <optional>

#include "app/dialog_message.h"
#include "app/exit_dialog.h"
#include "tests/app/demo_fixture.h"
#include "text/current_fonts.h"

namespace demo_test {
namespace {

uint8_t screen_pattern(int x, int y) { return static_cast<uint8_t>(30 + (x * 3 + y * 5) % 150); }

Bytes screen_now() { return Bytes(pc::video_memory(), pc::video_memory() + SCREEN_WIDTH * SCREEN_HEIGHT); }

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { start(pc::Profile{}); }
  void TearDown() override {
    pc::set_frame_hook(nullptr);
    shut_down();
    free_run_buffers();
    folder_.reset();
  }

  // The demonstration's state when it opens the dialog: fonts, mouse, the sky's colours, and a
  // pattern on the screen to be put back.
  void start(const pc::Profile& profile) {
    switch_on(profile);
    folder_.emplace(LOUPE_DATA_DIR);
    detect_adapter();
    ASSERT_TRUE(enter_svga_640x480());
    ASSERT_TRUE(set_mode(MODE_640X480));
    init_font_registry();
    ASSERT_EQ(load_file_font(), 1);
    mouse_init();
    write_palette(sky_palette);
    Bytes image(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) image[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = screen_pattern(x, y);
    put_screen_image(image.data());
    graphics_state.colour = 192;
    graphics_state.buffer_width = 640;
    graphics_state.buffer_height = 800;
  }

  // The pointer at (x, y) on the screen, shown.
  static void pointer_at(int x, int y) {
    pc::mouse_place(x, y);
    pc::advance_ns(1'000'000);
    show_pointer();
  }

  uint8_t demo_dialog() { return confirm_exit_dialog(150, 100, 340, 200, EXIT_QUESTION); }

  std::optional<WorkingDirectory> folder_;
};

TEST_F(DialogTest, DemoDialogShowsItsPartsAndAnswersYesOnceYIsLetGo) {
  pointer_at(600, 420);
  const Bytes before = screen_now();
  const std::size_t allocations = pc::live_allocations();
  const uint8_t align = get_baseline_align();
  Timeline timeline;
  Snapshot up, pressed;
  timeline.snapshot(0.3, up);
  timeline.press(0.5, KEY_Y);
  timeline.snapshot(0.7, pressed);
  timeline.release(0.9, KEY_Y);
  timeline.start();

  EXPECT_EQ(demo_dialog(), DIALOG_YES);
  EXPECT_GE(pc::now_ns(), ns(0.9)) << "not before the key is released";

  EXPECT_EQ(screen_now(), before) << "the screen under the dialog is put back exactly";
  EXPECT_EQ(graphics_state.colour, 192);
  EXPECT_EQ(graphics_state.buffer_width, 640);
  EXPECT_EQ(graphics_state.buffer_height, 800);
  EXPECT_EQ(get_baseline_align(), align);
  EXPECT_EQ(mouse_state.visible, 1);
  EXPECT_EQ(pc::live_allocations(), allocations);

  ASSERT_TRUE(up.taken && pressed.taken);
  EXPECT_TRUE(button_is(up, 240, 244, true));
  EXPECT_TRUE(button_is(up, 332, 244, true));
  EXPECT_TRUE(button_is(pressed, 240, 244, false)) << "Yes is sunken while Y is held";
  EXPECT_TRUE(button_is(pressed, 332, 244, true));
  EXPECT_EQ(pixel(up, 150, 100), 20) << "the border's top bevel";
  EXPECT_EQ(pixel(up, 489, 299), 23) << "the border's bottom-right bevel";
  EXPECT_EQ(dialog_faults(up, reference_dialog_texts(), 600, 420), 0)
      << "the texture from sky pixel (60, 170) at (153, 103), the message lines at (184, 119) and (216, 151)"
         " and the labels";
}

struct SizeCase {
  uint16_t x, y, w, h;
  uint8_t answer;
};

TEST_F(DialogTest, SizeLimits) {
  for (const SizeCase c : {SizeCase{30, 80, 579, 309, DIALOG_NO}, {30, 80, 580, 200, DIALOG_NOT_SHOWN},
                           {30, 80, 340, 310, DIALOG_NOT_SHOWN}, {30, 80, 580, 310, DIALOG_NOT_SHOWN},
                           {30, 80, 0xFFFF, 100, DIALOG_NOT_SHOWN}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const Bytes before = screen_now();
    const std::size_t allocations = pc::live_allocations();
    const uint64_t start = pc::now_ns();
    Timeline timeline;
    Snapshot up;
    timeline.snapshot(0.3, up);
    timeline.tap(0.5, KEY_N);
    timeline.start();
    EXPECT_EQ(confirm_exit_dialog(c.x, c.y, c.w, c.h, "Short"), c.answer);
    pc::set_frame_hook(nullptr);
    EXPECT_EQ(screen_now(), before);
    EXPECT_EQ(pc::live_allocations(), allocations);
    if (c.answer == DIALOG_NOT_SHOWN) {
      EXPECT_EQ(pc::now_ns(), start) << "refused at once";
    } else {
      ASSERT_TRUE(up.taken);
      // Both ends of the texture lie inside the sky picture.
      EXPECT_EQ(pixel(up, c.x + 3, c.y + 3), sky_picture[170 * 640 + 60]);
      const int last_x = c.w - 7, last_y = c.h - 7;
      EXPECT_EQ(pixel(up, c.x + 3 + last_x, c.y + 3 + last_y), sky_picture[(170 + last_y) * 640 + 60 + last_x]);
    }
  }
}

TEST_F(DialogTest, RefusedWithoutMemoryForTheScreenOrTheText) {
  for (int failing : {0, 1}) {
    const Bytes before = screen_now();
    const std::size_t allocations = pc::live_allocations();
    pc::fail_allocation(failing);
    EXPECT_EQ(demo_dialog(), DIALOG_NOT_SHOWN) << "allocation " << failing;
    EXPECT_EQ(screen_now(), before);
    EXPECT_EQ(pc::live_allocations(), allocations);
  }
}

// Mouse steps at moments after the dialog opened, and the answer they lead to.
struct MouseStep {
  double at;
  int x, y;  // where the pointer goes, or -1 to leave it
  int buttons;  // the mask from then on, or -1 to leave it
  uint8_t key = 0;  // a key tapped then, 0 for none
};

struct MouseCase {
  const char* what;
  std::vector<MouseStep> steps;
  uint8_t answer;
  double answered_after;  // seconds
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.what; }

class DialogMouse : public DialogTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(DialogMouse, LeftClicksOnTheButtons) {
  const MouseCase& c = GetParam();
  const Bytes before = screen_now();
  pointer_at(600, 420);
  Timeline timeline;
  for (const MouseStep& s : c.steps) {
    if (s.x >= 0) timeline.place(s.at, s.x, s.y);
    if (s.buttons >= 0) timeline.buttons(s.at, static_cast<uint8_t>(s.buttons));
    if (s.key != 0) timeline.tap(s.at, s.key);
  }
  timeline.start();
  EXPECT_EQ(demo_dialog(), c.answer) << c.what;
  EXPECT_GE(pc::now_ns(), ns(c.answered_after)) << c.what;
  pc::set_frame_hook(nullptr);
  // The pointer is shown where the last step left it; hidden, the screen is as before.
  hide_pointer();
  const Bytes after = screen_now();
  EXPECT_EQ(after, before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogMouse,
    ::testing::Values(
        MouseCase{"click on Yes", {{0.2, 270, 262, -1}, {0.3, -1, -1, 1}, {0.4, -1, -1, 0}}, DIALOG_YES, 0.4},
        MouseCase{"click on No", {{0.2, 360, 262, -1}, {0.3, -1, -1, 1}, {0.4, -1, -1, 0}}, DIALOG_NO, 0.4},
        MouseCase{"Yes left outside both buttons, then No",
                  {{0.2, 270, 262, -1}, {0.3, -1, -1, 1}, {0.4, 320, 262, -1}, {0.5, -1, -1, 0},
                   {0.7, 360, 262, -1}, {0.8, -1, -1, 1}, {0.9, -1, -1, 0}},
                  DIALOG_NO, 0.9},
        MouseCase{"Yes left for No: a press counts on its own button only",
                  {{0.2, 270, 262, -1}, {0.3, -1, -1, 1}, {0.4, 360, 262, -1}, {0.5, -1, -1, 0},
                   {0.8, -1, -1, -1, KEY_Y}},
                  DIALOG_YES, 0.9},
        MouseCase{"pressed beside the buttons, released on Yes",
                  {{0.2, 200, 200, -1}, {0.3, -1, -1, 1}, {0.4, 270, 262, -1}, {0.5, -1, -1, 0},
                   {0.8, -1, -1, -1, KEY_N}},
                  DIALOG_NO, 0.9},
        MouseCase{"the right button on Yes", {{0.2, 270, 262, -1}, {0.3, -1, -1, 2}, {0.4, -1, -1, 0},
                  {0.8, -1, -1, -1, KEY_N}},
                  DIALOG_NO, 0.9},
        MouseCase{"the Yes button's last pixel", {{0.2, 307, 279, -1}, {0.3, -1, -1, 1}, {0.4, -1, -1, 0}},
                  DIALOG_YES, 0.4},
        MouseCase{"one pixel right of Yes", {{0.2, 308, 262, -1}, {0.3, -1, -1, 1}, {0.4, -1, -1, 0},
                  {0.8, -1, -1, -1, KEY_N}},
                  DIALOG_NO, 0.9}));

// Without the pointer in use the mouse does nothing: a pointer that is not shown at the call, or
// no mouse driver at all (the pointer is then "shown" by the driver's own cursor, which never
// moves and has no buttons).
TEST_F(DialogTest, WithoutThePointerOnlyYAndNAnswer) {
  for (const bool driver : {true, false}) {
    SCOPED_TRACE(driver ? "pointer hidden" : "no mouse driver");
    pc::Profile profile;
    profile.mouse = driver;
    start(profile);
    if (!driver) show_pointer();
    Timeline timeline;
    timeline.place(0.1, 270, 262);
    timeline.buttons(0.2, MOUSE_LEFT);
    timeline.buttons(0.3, 0);
    timeline.buttons(0.4, MOUSE_LEFT);
    timeline.buttons(0.5, 0);
    timeline.tap(0.5, 0x10);  // Q: not an answer
    timeline.tap(0.7, KEY_ESCAPE);
    timeline.tap(0.9, KEY_N);
    timeline.start();
    EXPECT_EQ(demo_dialog(), DIALOG_NO);
    EXPECT_GE(pc::now_ns(), ns(1.0));
    pc::set_frame_hook(nullptr);
    shut_down();
  }
}

// The layout with the demonstration's fonts: 16 x 32 ASCII glyphs, 32 x 32 capitals, 16 x 16
// Hangul.
struct LayoutCase {
  const char* what;
  const char* text;
  uint16_t area;
  uint16_t length, width, height, next;
  bool last;
};

TEST_F(DialogTest, MessageLinesBreakAfterTheLastSpaceThatFits) {
  ASSERT_EQ(current_fonts.ascii_glyph_width, 16);
  ASSERT_EQ(current_fonts.ascii_capital_width, 32);
  ASSERT_EQ(current_fonts.hangul_glyph_height, 16);
  const LayoutCase cases[] = {
      {"the demo's first line", "Do you Want to Exit really?", 334, 14, 272, 32, 15, false},
      {"the demo's second line", "Exit really?", 334, 12, 208, 32, 12, true},
      {"a space reaching the width exactly", "Do you Want to Exit", 272, 14, 272, 32, 15, false},
      {"one pixel less", "Do you Want to Exit", 271, 11, 224, 32, 12, false},
      {"the end fitting exactly", "Exit really?", 208, 12, 208, 32, 12, true},
      {"a word wider than the area is cut", "Supercalifragilistic and more", 100, 5, 96, 32, 5, false},
      {"a single character wider than the area", "W", 10, 1, 32, 32, 1, true},
      {"Hangul only", "\x9D\x45\xBB\x61", 334, 4, 32, 16, 4, true},
      {"lower case only", "lens", 334, 4, 64, 32, 4, true},
      {"a lead byte at the end", "ab\x9D", 334, 3, 48, 32, 3, true},
      {"nothing", "", 334, 0, 0, 0, 0, true},
      {"a space first", " Exit", 334, 5, 96, 32, 5, true},
  };
  for (const LayoutCase& c : cases) {
    const MessageLine line = next_message_line(c.text, c.area);
    EXPECT_EQ(line.length, c.length) << c.what;
    EXPECT_EQ(line.width, c.width) << c.what;
    EXPECT_EQ(line.height, c.height) << c.what;
    EXPECT_EQ(line.next, c.next) << c.what;
    EXPECT_EQ(line.last, c.last) << c.what;
  }
}

// Drawn line by line: the line that fills the area starts at its left edge, the next is centred,
// and a cut word goes on whole on the next line.
TEST_F(DialogTest, MessageLinesAreDrawnCentredOneBelowTheOther) {
  struct Case {
    const char* text;
    uint16_t area;
    std::vector<std::pair<uint16_t, const char*>> lines;  // x offsets in the area, 32 rows apart
  };
  const Case cases[] = {
      {"Do you Want to Exit really?", 334, {{31, "Do you Want to"}, {63, "Exit really?"}}},
      {"Do you Want to Exit", 272, {{0, "Do you Want to"}, {96, "Exit"}}},
      {"Supercalifragilistic", 100, {{2, "Super"}, {2, "califr"}, {2, "agilis"}, {26, "tic"}}},
  };
  for (const Case& c : cases) {
    clear_screen(0);
    graphics_state.colour = 11;
    std::string copy = c.text;
    draw_dialog_message(copy.data(), 100, 50, c.area);
    const Bytes drawn = screen_now();
    clear_screen(0);
    uint16_t top = 50;
    for (const auto& [offset, text] : c.lines) {
      draw_shadow_text(static_cast<uint16_t>(100 + offset), top, text);
      top = static_cast<uint16_t>(top + 32);
    }
    EXPECT_EQ(drawn, screen_now()) << c.text;
  }
}

}  // namespace
}  // namespace demo_test
