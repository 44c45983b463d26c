// The editor tests' scripted keyboard and screen set-up.
#include "tests/editor/editor_fixture.h"

#include <cstring>

#include "text/current_fonts.h"

namespace editor_test {

// The adapter is chosen before set_mode runs, and the pattern is drawn only once the mode is set.
// A failed ASSERT_TRUE leaves SetUp before the drawing.
void EditorTest::SetUp() {
  loupe_test::fresh_machine();
  init_font_registry();
  graphics_state.adapter = ADAPTER_ET4000;
  ASSERT_TRUE(set_mode(MODE_640X480));
  put_screen_image(pattern_screen().data());
}

void EditorTest::TearDown() {
  pc::set_frame_hook(nullptr);
  if (service_flags & SERVICE_KEYBOARD) remove_keyboard();
}

EditedLine EditorTest::type_line(std::string_view keys, bool hangul, uint8_t max_length) {
  hangul_input = hangul ? 1 : 0;
  put_screen_image(pattern_screen().data());
  EditedLine line;
  line.buffer.assign(260, GUARD_BYTE);
  const std::size_t heap_blocks = pc::live_allocations();
  {
    ScriptedKeyboard keyboard(parse_keys(keys));
    edit_line(line.buffer.data(), LINE_X, LINE_Y, max_length);
    EXPECT_FALSE(keyboard.stuck()) << "the editor did not return after " << keys;
    EXPECT_TRUE(keyboard.finished()) << "the editor returned before the end of " << keys;
  }
  pc::idle();  // the last key's release reaches the handler
  EXPECT_EQ(pc::live_allocations(), heap_blocks) << "cell images left after " << keys;
  line.bytes = hex_line(line.buffer.data());
  return line;
}

Screen EditorTest::pattern_with_line(const std::string& hex, uint16_t x, uint16_t y) {
  const Screen saved = screen();
  std::string bytes;
  // Each byte takes two digits and a space, so "84 20" is read at offsets 0 and 3. An empty string
  // yields the bare pattern.
  for (std::size_t i = 0; i < hex.size(); i += 3) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  put_screen_image(pattern_screen().data());
  uint16_t pen = x;
  for (std::size_t start = 0; start < bytes.size();) {
    draw_index_string(pen, y, bytes.c_str() + start);
    // What that call drew: up to the first zero, or through the syllable whose second byte it is.
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != 0) {
      if (static_cast<uint8_t>(bytes[end]) & 0x80) {
        pen = static_cast<uint16_t>(pen + current_fonts.hangul_glyph_width);
        end += 2;
        // A zero second byte ends the piece too. For "84 00 84 00" the walk stops at 2 and the
        // next call draws the second syllable; walking on would skip it undrawn.
        if (bytes[end - 1] == 0) break;
      } else {
        pen = static_cast<uint16_t>(pen + (bytes[end] >= 'A' && bytes[end] <= 'Z' ? current_fonts.ascii_capital_width
                                                                                   : current_fonts.ascii_glyph_width));
        end += 1;
      }
    }
    start = end;
  }
  Screen expected = screen();
  // With the screen put back, a caller can pass screen() and this result to one comparison, whose
  // arguments may be evaluated in either order.
  put_screen_image(saved.data());
  return expected;
}

void EditorTest::clock_to(uint32_t units) {
  // A unit is 10,000,000 ns, so unit 100 becomes 1,005,000,000 ns, half a unit from either edge.
  // The target must lie ahead of now, or the unsigned difference below would wrap.
  const uint64_t target = static_cast<uint64_t>(units) * 10'000'000u + 5'000'000u;
  ASSERT_GT(target, pc::now_ns());
  pc::advance_ns(target - pc::now_ns());
}

}  // namespace editor_test
