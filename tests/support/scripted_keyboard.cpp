// The scripted keyboard of the tests that type into the program: keys by name, and their chords
// played from the frame hook.
#include "tests/support/scripted_keyboard.h"

#include <stdexcept>
#include <string>

#include "input/keyboard.h"
#include "platform/machine.h"

namespace loupe_test {

namespace {

// Key text is turned into chords, lists of scan codes pressed together, and the frame hook plays
// them one step at a time. parse_keys reads the text and leaves names in angle brackets to
// named_chord; two kinds of chord are commands to the player and not keys. ScriptedKeyboard
// installs on_frame as the hook, where a countdown of frames separates press, release and the next
// chord. index_code_hex stands apart and encodes expected text for comparison.
uint8_t letter_scan_code(char c) {
  static constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr uint8_t first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    // Codes run on along a row of keys, so the position is added to the row's first code: d is at
    // 2 in the second row and gives 32.
    const std::size_t at = rows[r].find(c);
    if (at != std::string_view::npos) return static_cast<uint8_t>(first[r] + at);
  }
  throw std::invalid_argument(std::string("no letter key ") + c);
}

// The 0 key comes after 9, so 1 to 9 give 2 to 10 and 0 gives 11.
uint8_t digit_scan_code(char c) { return c == '0' ? 11 : static_cast<uint8_t>(2 + (c - '1')); }

Chord named_chord(std::string_view name) {
  if (name.substr(0, 2) == "S-") {
    Chord chord = named_chord(name.substr(2));
    // Shift goes in front because keys are pressed in chord order and released in reverse, so it
    // is down before the other key and up after it. S-kp1 gives left shift and 79.
    chord.insert(chord.begin(), KEY_LEFT_SHIFT);
    return chord;
  }
  if (name.substr(0, 2) == "R-" && name.size() == 3) return {54, letter_scan_code(name[2])};
  // An empty chord presses nothing; on_frame takes it as the order to make an allocation fail.
  if (name == "fail") return {};
  if (name == "wait") return {ScriptedKeyboard::PAUSE};
  if (name == "bs") return {KEY_BACKSPACE};
  if (name == "enter") return {KEY_ENTER};
  if (name == "esc") return {KEY_ESCAPE};
  if (name == "space") return {KEY_SPACE};
  if (name == "mode") return {KEY_LEFT_SHIFT, KEY_SPACE};
  if (name == "lshift") return {KEY_LEFT_SHIFT};
  if (name == "rshift") return {54};
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return {letter_scan_code(name[0])};
  if (name.substr(0, 2) == "sc") return {static_cast<uint8_t>(std::stoi(std::string(name.substr(2))))};
  if (name.substr(0, 2) == "kp" && name.size() == 3) {
    static constexpr std::string_view keypad = "789-456+1230.";
    if (name[2] == '*') return {55};
    // The position in the string is the distance from 71, the code of keypad 7: the 1 is at 8 and
    // gives 79. The star lies outside this run and is handled before.
    const std::size_t at = keypad.find(name[2]);
    if (at != std::string_view::npos) return {static_cast<uint8_t>(71 + at)};
  }
  throw std::invalid_argument("no key named " + std::string(name));
}

}  // namespace

std::vector<Chord> parse_keys(std::string_view keys) {
  std::vector<Chord> chords;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char c = keys[i];
    if (c == ' ') continue;
    if (c == '<') {
      const std::size_t end = keys.find('>', i);
      if (end == std::string_view::npos) throw std::invalid_argument("unclosed <");
      chords.push_back(named_chord(keys.substr(i + 1, end - i - 1)));
      // Continue from the closing bracket; the loop's own step then passes it.
      i = end;
    } else if (c >= 'a' && c <= 'z') {
      chords.push_back({letter_scan_code(c)});
    } else if (c >= 'A' && c <= 'Z') {
      chords.push_back({KEY_LEFT_SHIFT, letter_scan_code(static_cast<char>(c - 'A' + 'a'))});
    } else if (c >= '0' && c <= '9') {
      chords.push_back({digit_scan_code(c)});
    } else {
      throw std::invalid_argument(std::string("no key for ") + c);
    }
  }
  return chords;
}

std::string index_code_hex(std::u32string_view text) {
  std::vector<uint8_t> bytes;
  auto syllable = [&bytes](uint32_t initial, uint32_t vowel, uint32_t final) {
    // The top bit marks a two-byte code, followed by five bits each for initial, vowel and final.
    // The high byte is stored first.
    const uint32_t code = 0x8000u | initial << 10 | vowel << 5 | final;
    bytes.push_back(static_cast<uint8_t>(code >> 8));
    bytes.push_back(static_cast<uint8_t>(code));
  };
  for (const char32_t c : text) {
    if (c >= 0xAC00 && c <= 0xD7A3) {
      const uint32_t s = c - 0xAC00;
      // Each initial spans 588 syllables, 21 vowels of 28 finals. Initials and vowels count from
      // 1, as 0 means none; final 0 already means that. U+AC01 has s = 1, giving 1, 1, 1 and the
      // code 0x8421.
      syllable(s / 588 + 1, s % 588 / 28 + 1, s % 28);
    } else if (INITIALS.find(c) != std::u32string_view::npos) {
      syllable(static_cast<uint32_t>(INITIALS.find(c)) + 1, 0, 0);
    } else if (VOWELS.find(c) != std::u32string_view::npos) {
      syllable(0, static_cast<uint32_t>(VOWELS.find(c)) + 1, 0);
    } else if (c < 0x80) {
      bytes.push_back(static_cast<uint8_t>(c));
    } else {
      throw std::invalid_argument("no jamo-index code for a character");
    }
  }
  bytes.push_back(0);
  return hex_line(bytes.data());
}

ScriptedKeyboard::ScriptedKeyboard(std::vector<Chord> chords, std::function<void()> observer)
    : chords_(std::move(chords)), observer_(std::move(observer)) {
  // The hook keeps a pointer to this object, so the object must stay in place until its destructor
  // takes the hook away.
  pc::set_frame_hook([this] { on_frame(); });
}

// Keys still down go up, so the next poll starts from a keyboard at rest.
ScriptedKeyboard::~ScriptedKeyboard() {
  pc::set_frame_hook(nullptr);
  if (holding_) {
    // next_ was advanced when the chord went down, so the held chord is the one before it.
    const Chord& chord = chords_[next_ - 1];
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) pc::keyboard_byte(static_cast<uint8_t>(*key | 0x80));
  }
}

void ScriptedKeyboard::on_frame() {
  if (observer_) observer_();
  // The observer has already run, so it sees the waiting frames too. A wait of 1 means acting on
  // the very next frame.
  if (--wait_ > 0) return;
  if (holding_) {
    const Chord& chord = chords_[next_ - 1];
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) pc::keyboard_byte(static_cast<uint8_t>(*key | 0x80));
    holding_ = false;
    wait_ = GAP_FRAMES;
    return;
  }
  // This test comes before the press below, which would otherwise hold down a chord without keys.
  if (next_ < chords_.size() && chords_[next_].empty()) {
    pc::fail_allocation(0);
    ++next_;
    wait_ = 1;
    return;
  }
  if (next_ < chords_.size() && chords_[next_].size() == 1 && chords_[next_][0] == PAUSE) {
    ++next_;
    wait_ = PAUSE_FRAMES;
    return;
  }
  if (next_ < chords_.size()) {
    for (uint8_t key : chords_[next_]) pc::keyboard_byte(key);
    ++next_;
    holding_ = true;
    wait_ = HOLD_FRAMES;
    return;
  }
  // The script is over but the editor still runs: get it out.
  wait_ = 1;
  // Testing for equality makes this happen once. The added Escape is played by the ordinary steps
  // from the next frame on, and the count then moves past the limit, so no second one follows.
  if (++idle_frames_ == STUCK_FRAMES) {
    stuck_ = true;
    chords_.push_back({KEY_ESCAPE});
  }
}

}  // namespace loupe_test
