// libFuzzer target for the line editor: random key sequences typed on the emulated keyboard into
// edit_line with random maximum lengths. Whatever the keys, the editor must never write past
// maximum length + 4 bytes of its buffer, must store only printable ASCII and valid jamo-index
// syllables, and must give back every cell image when a line ends (AddressSanitizer,
// UndefinedBehaviorSanitizer and LeakSanitizer watch it as well).
//
// Input: byte 0 the input mode to start in (bit 0), then for each line a maximum length byte
// followed by keys until Enter or Escape ends it. A key byte's top two bits choose: 00 the key
// code of the next byte (any of the 256), 01 Backspace, 10 left Shift + Space, 11 a letter (low
// five bits, modulo 26) with left Shift when bit 5 is set.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "editor/caret.h"
#include "editor/line_editor.h"
#include "editor/mode_indicator.h"
#include "input/keyboard.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "text/font_registry.h"
#include "text/input_mode.h"

namespace {

constexpr std::size_t MAX_KEYS = 600;
constexpr uint8_t LETTER_SCAN_CODES[26] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                           33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};

// One line's worth of input: its maximum length and its key codes.
struct Line {
  uint8_t max_length = 0;
  std::vector<uint8_t> keys;
};

std::vector<Line> decode(const uint8_t* data, std::size_t size) {
  std::vector<Line> lines;
  std::size_t keys = 0;
  std::size_t i = 1;
  while (i < size && keys < MAX_KEYS) {
    Line line;
    line.max_length = data[i++];
    while (i < size && keys < MAX_KEYS) {
      const uint8_t b = data[i++];
      uint8_t code = 0;
      switch (b >> 6) {
        case 0: code = i < size ? data[i++] : KEY_ENTER; break;
        case 1: code = KEY_BACKSPACE; break;
        case 2: code = KEY_SHIFT_SPACE; break;
        default:
          code = static_cast<uint8_t>(LETTER_SCAN_CODES[(b & 0x1F) % 26] | ((b & 0x20) ? KEY_SHIFTED : 0));
          break;
      }
      line.keys.push_back(code);
      ++keys;
      if (code == KEY_ENTER || code == KEY_ESCAPE) break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Plays key codes on the keyboard from the frame hook, one frame down and one frame up each;
// once they are used up it presses Enter until the editor returns.
class Keyboard {
 public:
  explicit Keyboard(std::vector<uint8_t> codes) : codes_(std::move(codes)) {
    pc::set_frame_hook([this] { on_frame(); });
  }
  ~Keyboard() { pc::set_frame_hook(nullptr); }
  bool used_up() const { return next_ >= codes_.size(); }

 private:
  void on_frame() {
    if (down_) {
      for (auto b = held_.rbegin(); b != held_.rend(); ++b) pc::keyboard_byte(static_cast<uint8_t>(*b | 0x80));
      held_.clear();
      down_ = false;
      return;
    }
    const uint8_t code = next_ < codes_.size() ? codes_[next_++] : KEY_ENTER;
    const uint8_t scan = code & 0x7F;
    if (code & KEY_SHIFTED) held_.push_back(KEY_LEFT_SHIFT);
    if (scan != KEY_LEFT_SHIFT || held_.empty()) held_.push_back(scan);
    for (uint8_t b : held_) pc::keyboard_byte(b);
    down_ = true;
  }

  std::vector<uint8_t> codes_;
  std::size_t next_ = 0;
  std::vector<uint8_t> held_;
  bool down_ = false;
};

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// A stored line: printable ASCII bytes and two-byte syllables whose fields are jamo indices in
// range, a lone consonant or a syllable with a vowel.
void check_line(const uint8_t* line, uint16_t limit) {
  const uint16_t length = stored_line_length(line);
  check(length <= limit + 3);
  for (uint16_t i = 0; i < length;) {
    const uint8_t b0 = line[i];
    if (b0 & 0x80) {
      const uint8_t b1 = line[i + 1];
      const int initial = (b0 >> 2) & 0x1F;
      const int vowel = ((b0 & 3) << 3) | (b1 >> 5);
      const int final = b1 & 0x1F;
      check(initial <= 19 && vowel <= 21 && final <= 27);
      check(vowel != 0 || (initial != 0 && final == 0));
      i = static_cast<uint16_t>(i + 2);
    } else {
      check(b0 >= 0x20 && b0 <= 0x7E);
      ++i;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::set_stdout_echo(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  pc::power_on(pc::Profile{});
  pc::set_stdout_echo(false);
  graphics_state = GraphicsState{};
  service_flags = 0;
  for (auto& entry : key_state_table) entry = 0;
  key_poll_state = KeyPollState{};
  caret_state = CaretState{};
  mode_indicator_saved = 0;
  reset_font_registry();
  init_font_registry();
  graphics_state.adapter = ADAPTER_ET4000;
  check(set_mode(MODE_640X480));
  hangul_input = data[0] & 1;

  const std::vector<Line> lines = decode(data, size);
  std::vector<uint8_t> codes;
  for (const Line& line : lines) codes.insert(codes.end(), line.keys.begin(), line.keys.end());
  const std::size_t heap_blocks = pc::live_allocations();

  Keyboard keyboard(codes);
  std::size_t line_index = 0;
  do {
    const uint8_t max_length = line_index < lines.size() ? lines[line_index].max_length : 0;
    ++line_index;
    // Exactly the room the editor may use, so AddressSanitizer sees any byte beyond it.
    const uint16_t limit = std::min(max_length, LINE_LENGTH_LIMIT);
    auto* buffer = static_cast<uint8_t*>(std::malloc(limit + LINE_BUFFER_SLACK));
    std::fill_n(buffer, limit + LINE_BUFFER_SLACK, 0xEE);
    edit_line(buffer, 8, 100, max_length);
    check_line(buffer, limit);
    check(pc::live_allocations() == heap_blocks);
    check(mode_indicator_saved == 0 && caret_state.hidden == 1);
    std::free(buffer);
  } while (!keyboard.used_up());
  remove_keyboard();
  return 0;
}
