// The blinking caret: the 0.2 s rule in clock units, its size and place, and the hide request.
#include <algorithm>

#include "editor/caret.h"
#include "tests/editor/editor_fixture.h"

namespace {

using editor_test::EditorTest;
using editor_test::first_difference;
using editor_test::pattern_screen;
using editor_test::screen;

constexpr uint16_t X = 200;
constexpr uint16_t Y = 150;
constexpr uint8_t CARET_COLOUR = 5;

// A font of the file font's metrics (16 x 32, capitals 32 x 32) with blank glyphs.
const uint8_t tall_font[7680] = {};

class Caret : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    graphics_state.colour = CARET_COLOUR;
  }

  // The caret's pixels on the screen from first_row down: every pixel in the caret colour, as a
  // rectangle "x,y wxh", or "" when there is none.
  static std::string caret_on_screen(uint32_t first_row = 0) {
    const auto now = screen();
    uint32_t left = 640, top = 480, right = 0, bottom = 0, count = 0;
    for (uint32_t i = first_row * 640; i < editor_test::SCREEN_BYTES; ++i) {
      if (now[i] != CARET_COLOUR) continue;
      left = std::min(left, i % 640);
      right = std::max(right, i % 640);
      top = std::min(top, i / 640);
      bottom = std::max(bottom, i / 640);
      ++count;
    }
    if (count == 0) return "";
    const uint32_t width = right - left + 1, height = bottom - top + 1;
    if (width * height != count) return "not a rectangle";
    return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
           std::to_string(height);
  }
};

TEST_F(Caret, ChangesOnlyWhenMoreThanAFifthOfASecondHasPassed) {
  // The pattern never uses the caret colour, so any pixel of it is the caret.
  const auto background = pattern_screen();
  ASSERT_EQ(std::count(background.begin(), background.end(), CARET_COLOUR), 0);
  clock_to(100);
  blink_caret(CARET_BLINK, X, Y);  // starts the timer; the caret is shown only later
  EXPECT_EQ(caret_on_screen(), "");
  clock_to(119);
  blink_caret(CARET_BLINK, X, Y);
  EXPECT_EQ(caret_on_screen(), "");  // 19 units: 0.19 s at 99 units a second
  clock_to(120);
  blink_caret(CARET_BLINK, X, Y);
  EXPECT_EQ(caret_on_screen(), "200,166 8x2");  // 20 units: shown
  EXPECT_EQ(caret_state.hidden, 0);
  clock_to(139);
  blink_caret(CARET_BLINK, X, Y);
  EXPECT_EQ(caret_on_screen(), "200,166 8x2");
  clock_to(140);
  blink_caret(CARET_BLINK, X, Y);
  EXPECT_EQ(caret_on_screen(), "");
  EXPECT_EQ(first_difference(screen(), pattern_screen()), "");
}

TEST_F(Caret, WidthFollowsTheInputModeAndRowsTheTallestGlyph) {
  const struct {
    bool hangul;
    bool tall_ascii;
    const char* caret;
  } cases[] = {
      {false, false, "200,166 8x2"},   // ASCII width, 16 rows of glyph above
      {true, false, "200,166 16x2"},   // Hangul width
      {false, true, "200,182 16x2"},   // the tall ASCII font: 32 rows above
      {true, true, "200,182 16x2"},
  };
  for (const auto& c : cases) {
    caret_state = CaretState{};
    put_screen_image(pattern_screen().data());
    select_ascii_font(0);
    if (c.tall_ascii) {
      register_ascii_font(tall_font, 2, 16, 32, 32, 32);
      select_ascii_font(static_cast<uint8_t>(ascii_font_count - 1));
    }
    hangul_input = c.hangul ? 1 : 0;
    const uint32_t start = pc::clock_hundredths() + 2;
    clock_to(start);
    blink_caret(CARET_BLINK, X, Y);
    clock_to(start + 21);
    blink_caret(CARET_BLINK, X, Y);
    EXPECT_EQ(caret_on_screen(), c.caret) << c.hangul << c.tall_ascii;
  }
}

TEST_F(Caret, HideRequestTakesItOffAtOnce) {
  clock_to(100);
  blink_caret(CARET_BLINK, X, Y);
  clock_to(121);
  blink_caret(CARET_BLINK, X, Y);
  ASSERT_NE(caret_on_screen(), "");
  blink_caret(CARET_HIDE, X, Y);  // no time has passed
  EXPECT_EQ(caret_on_screen(), "");
  EXPECT_EQ(caret_state.hidden, 1);
  EXPECT_EQ(first_difference(screen(), pattern_screen()), "");
  // A second hide puts back the same rows, which changes nothing.
  blink_caret(CARET_HIDE, X, Y);
  EXPECT_EQ(first_difference(screen(), pattern_screen()), "");
}

TEST_F(Caret, HideBeforeAnyShowCoversNothing) {
  blink_caret(CARET_HIDE, X, Y);
  EXPECT_EQ(first_difference(screen(), pattern_screen()), "");
}

// A shown caret stays where it was drawn while the pen moves; it is erased there and shown next
// at the new pen position.
TEST_F(Caret, ErasedWhereItWasDrawn) {
  clock_to(100);
  blink_caret(CARET_BLINK, X, Y);
  clock_to(121);
  blink_caret(CARET_BLINK, X, Y);
  blink_caret(CARET_BLINK, X + 40, Y);
  EXPECT_EQ(caret_on_screen(), "200,166 8x2");
  clock_to(142);
  blink_caret(CARET_BLINK, X + 40, Y);
  EXPECT_EQ(caret_on_screen(), "");
  EXPECT_EQ(first_difference(screen(), pattern_screen()), "");
  clock_to(163);
  blink_caret(CARET_BLINK, X + 40, Y);
  EXPECT_EQ(caret_on_screen(), "240,166 8x2");
}

// The editor blinks the caret under its pen and takes it away when the line ends.
TEST_F(Caret, BlinksUnderThePenWhileTheEditorWaits) {
  std::vector<std::string> seen;
  // Below the glyph rows, since the text is drawn in the caret's colour too.
  const auto look = [&seen] {
    const std::string now = caret_on_screen(Y + 16);
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
  };
  uint8_t line[64];
  {
    // 가 and 1 move the pen on by 16 and 8; then a key without a character is held now and
    // again for most of a second before Enter.
    std::vector<editor_test::Chord> chords = editor_test::parse_keys("r k 1");
    for (int i = 0; i < 8; ++i) chords.push_back({0x7F});
    chords.push_back({KEY_ENTER});
    hangul_input = 1;
    editor_test::ScriptedKeyboard keyboard(chords, look);
    edit_line(line, X, Y, 60);
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "224,166 16x2");
  EXPECT_EQ(caret_on_screen(Y + 16), "");
}

}  // namespace
