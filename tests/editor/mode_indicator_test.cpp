// The input-mode box: shown over the bottom-left corner, redrawn with the other picture, and
// gone again with the screen exactly as it was.
#include <cstring>

#include "editor/mode_images.h"
#include "editor/mode_indicator.h"
#include "tests/editor/editor_fixture.h"

namespace {

using editor_test::EditorTest;
using editor_test::first_difference;
using editor_test::pattern_screen;
using editor_test::pixel;
using editor_test::screen;

constexpr uint16_t BOX_TOP = 480 - 20;

class ModeIndicator : public EditorTest {
 protected:
  // "" when the box shows the picture over its face inside a bevelled frame, else what differs.
  static std::string box_difference(const ModeImage& image) {
    for (uint16_t row = 0; row < MODE_IMAGE_HEIGHT; ++row) {
      for (uint16_t column = 0; column < MODE_IMAGE_WIDTH; ++column) {
        const uint8_t picture = image.pixels[row * MODE_IMAGE_WIDTH + column];
        const uint8_t expected = picture != 0 ? picture : graphics_state.face_colour;
        const uint8_t got = pixel(2u + column, BOX_TOP + 2u + row);
        if (got != expected) {
          return "picture (" + std::to_string(column) + ", " + std::to_string(row) + "): " + std::to_string(got) +
                 " instead of " + std::to_string(expected);
        }
      }
    }
    // The raised frame, drawn last: light on the top and left, dark on the bottom and right.
    if (pixel(50, BOX_TOP) != graphics_state.bevel_top_colour) return "top band";
    if (pixel(0, BOX_TOP + 10) != graphics_state.bevel_left_colour) return "left band";
    if (pixel(50, BOX_TOP + 19) != graphics_state.bevel_bottom_colour) return "bottom band";
    if (pixel(99, BOX_TOP + 10) != graphics_state.bevel_right_colour) return "right band";
    return "";
  }
};

TEST_F(ModeIndicator, ShownRedrawnWithTheOtherPictureAndRemovedWithTheScreenRestored) {
  const auto before = screen();
  update_mode_indicator(1);
  EXPECT_EQ(mode_indicator_saved, 1);
  EXPECT_EQ(box_difference(english_mode_image), "");
  // Only the box's 100 x 20 pixels changed.
  const auto shown = screen();
  for (uint32_t i = 0; i < editor_test::SCREEN_BYTES; ++i) {
    const bool in_box = i % 640 < 100 && i / 640 >= BOX_TOP;
    if (!in_box) {
      ASSERT_EQ(shown[i], before[i]) << i;
    }
  }

  hangul_input = 1;
  update_mode_indicator(0);
  EXPECT_EQ(box_difference(hangul_mode_image), "");
  EXPECT_EQ(mode_indicator_saved, 1);

  update_mode_indicator(1);
  EXPECT_EQ(mode_indicator_saved, 0);
  EXPECT_EQ(first_difference(screen(), before), "");
}

TEST_F(ModeIndicator, RedrawWithoutABoxDrawsOneAndSavesNothing) {
  std::memset(mode_indicator_save_area, 0x5A, sizeof mode_indicator_save_area);
  update_mode_indicator(0);
  EXPECT_EQ(box_difference(english_mode_image), "");
  EXPECT_EQ(mode_indicator_saved, 0);
  for (const uint8_t byte : mode_indicator_save_area) ASSERT_EQ(byte, 0x5A);
}

TEST_F(ModeIndicator, FollowsTheScreenHeight) {
  graphics_state.screen_height = 400;
  update_mode_indicator(1);
  EXPECT_EQ(pixel(50, 380), graphics_state.bevel_top_colour);
  EXPECT_EQ(pixel(50, 460), pattern_screen()[460 * 640 + 50]);
  update_mode_indicator(1);
  EXPECT_EQ(first_difference(screen(), pattern_screen()), "");
}

// The editor shows the box for as long as it runs, with the picture of the input mode in force.
TEST_F(ModeIndicator, ShownWhileTheEditorRuns) {
  const auto before = screen();
  std::string seen;  // E or H for each change of what the box shows, - without a box
  const auto look = [&seen] {
    const char now = box_difference(english_mode_image).empty()  ? 'E'
                     : box_difference(hangul_mode_image).empty() ? 'H'
                                                                 : '-';
    if (seen.empty() || seen.back() != now) seen += now;
  };
  uint8_t line[64];
  {
    editor_test::ScriptedKeyboard keyboard(editor_test::parse_keys("a <mode> r k <mode> <enter>"), look);
    edit_line(line, 300, editor_test::LINE_Y, 60);
  }
  EXPECT_EQ(seen, "EHE");
  EXPECT_EQ(mode_indicator_saved, 0);
  // Everything but the typed line came back.
  const auto after = screen();
  for (uint32_t i = editor_test::LINE_Y * 640u + 640u * 40; i < editor_test::SCREEN_BYTES; ++i) {
    ASSERT_EQ(after[i], before[i]) << i;
  }
}

}  // namespace
