// The 640 x 480 screen with the built-in fonts and the keyboard handler in place, and the
// scripted keyboard (tests/support/scripted_keyboard.h) typing into the line editor while it runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
#include "tests/support/scripted_keyboard.h"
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


// A background in which every pixel differs from its neighbours and none is 0, so a cell put back
// in the wrong place shows.
inline Screen pattern_screen() {
  Screen picture(SCREEN_BYTES);
  for (uint32_t i = 0; i < SCREEN_BYTES; ++i) picture[i] = static_cast<uint8_t>((i * 7 + i / SCREEN_WIDTH) % 200 + 30);
  return picture;
}

using loupe_test::Chord;
using loupe_test::FINALS;
using loupe_test::hex_line;
using loupe_test::index_code_hex;
using loupe_test::INITIALS;
using loupe_test::parse_keys;
using loupe_test::ScriptedKeyboard;
using loupe_test::VOWELS;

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
