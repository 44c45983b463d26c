// The 640 x 480 screen with the built-in fonts and the keyboard handler in place, and a keyboard
// that types scripted keys into the line editor while it runs.
//
// Keys are written as on the keyboard: a lower-case letter or a digit is its key alone, an
// upper-case letter the key with left Shift, spaces only separate keys, and names in angle
// brackets are the other keys: <bs> <enter> <esc> <space> <mode> (left Shift + Space) <lshift>
// <rshift> <kp0>..<kp9> <kp-> <kp+> <kp.> <kp*>, <scNN> for scan code NN (decimal), S-name
// for a name with left Shift, R-x for the key x with right Shift; <fail> is no key but makes the
// next heap allocation fail, and <wait> lets half a second pass without keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <string>
#include <vector>

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "editor/caret.h"
#include "editor/line_editor.h"
#include "editor/mode_indicator.h"
#include "input/keyboard.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_compare.h"
#include "text/font_registry.h"
#include "text/input_mode.h"
#include "text/strings.h"

namespace editor_test {

using loupe_test::first_difference;
using loupe_test::pixel;
using loupe_test::screen;
using loupe_test::Screen;
using loupe_test::SCREEN_BYTES;
using loupe_test::SCREEN_HEIGHT;
using loupe_test::SCREEN_WIDTH;
constexpr uint16_t LINE_X = 16;
constexpr uint16_t LINE_Y = 100;

// The make codes of keys held together, pressed in order and released in reverse.
using Chord = std::vector<uint8_t>;

// A background in which every pixel differs from its neighbours and none is 0, so a cell put back
// in the wrong place shows.
inline Screen pattern_screen() {
  Screen picture(SCREEN_BYTES);
  for (uint32_t i = 0; i < SCREEN_BYTES; ++i) picture[i] = static_cast<uint8_t>((i * 7 + i / SCREEN_WIDTH) % 200 + 30);
  return picture;
}

// The bytes of a stored line (up to its terminating zero, see stored_line_length), as "84 20 ...".
inline std::string hex_line(const uint8_t* bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  const uint16_t length = stored_line_length(bytes);
  for (uint16_t i = 0; i < length; ++i) {
    if (!text.empty()) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::vector<Chord> parse_keys(std::string_view keys);

// The jamo of the two-set layout in index order, as Unicode compatibility jamo.
constexpr std::u32string_view INITIALS = U"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr std::u32string_view VOWELS = U"ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ";
constexpr std::u32string_view FINALS = U"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

// The bytes the editor stores for a text, worked out from Unicode: a precomposed syllable gives
// its jamo (Unicode orders them as the jamo-index code does), a lone consonant or vowel gives a
// syllable of that jamo alone, ASCII gives itself. As "84 20 ...".
std::string index_code_hex(std::u32string_view text);

// Plays chords on the emulated keyboard from the frame hook: each is held for a few frames, then
// released, and the next follows after a few frames with no key, so every key is seen by a poll
// and a repeated key is seen again. When the script is over and the editor still waits, Escape
// is pressed to end the line and the run counts as stuck.
class ScriptedKeyboard {
 public:
  static constexpr int HOLD_FRAMES = 3;
  static constexpr int GAP_FRAMES = 3;
  static constexpr int STUCK_FRAMES = 120;
  static constexpr int PAUSE_FRAMES = 30;
  static constexpr uint8_t PAUSE = 0xFF;  // the chord {PAUSE} of <wait>

  // The observer, if given, looks at the machine at every frame before the keyboard acts.
  explicit ScriptedKeyboard(std::vector<Chord> chords, std::function<void()> observer = {});
  ~ScriptedKeyboard();
  bool stuck() const { return stuck_; }
  // Every chord of the script has been pressed.
  bool finished() const { return next_ == chords_.size(); }

 private:
  void on_frame();

  std::vector<Chord> chords_;
  std::function<void()> observer_;
  std::size_t next_ = 0;
  bool holding_ = false;
  int wait_ = 1;
  int idle_frames_ = 0;
  bool stuck_ = false;
};

// The result of one edit_line call.
struct EditedLine {
  std::string bytes;        // hex of the stored line
  std::vector<uint8_t> buffer;  // the whole buffer afterwards, guard bytes included
};

constexpr uint8_t GUARD_BYTE = 0xEE;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Types the keys into edit_line at (LINE_X, LINE_Y) with Hangul input on or off, over a fresh
  // pattern background. Fails the test when the editor does not return after the keys.
  EditedLine type_line(std::string_view keys, bool hangul = true, uint8_t max_length = 60);

  // The background with the line drawn by draw_index_string: what the editor must leave behind.
  // A line with zero bytes inside is drawn piece by piece, each piece ending after such a byte.
  static Screen pattern_with_line(const std::string& hex, uint16_t x = LINE_X, uint16_t y = LINE_Y);

  // Lets the clock reach the middle of clock unit `units`.
  static void clock_to(uint32_t units);
};

}  // namespace editor_test
