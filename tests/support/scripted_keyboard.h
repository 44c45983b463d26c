// Keys typed into the program as a person types them: written as on the keyboard, played on the
// emulated keyboard from the frame hook, each chord held for a few frames.
//
// Keys are written as on the keyboard: a lower-case letter or a digit is its key alone, an
// upper-case letter the key with left Shift, spaces only separate keys, and names in angle
// brackets are the other keys: <bs> <enter> <esc> <space> <mode> (left Shift + Space) <lshift>
// <rshift> <kp0>..<kp9> <kp-> <kp+> <kp.> <kp*>, <scNN> for scan code NN (decimal), S-name
// for a name with left Shift, R-x for the key x with right Shift; <fail> is no key but makes the
// next heap allocation fail, and <wait> lets half a second pass without keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_editor.h"

namespace loupe_test {

// The make codes of keys held together, pressed in order and released in reverse.
using Chord = std::vector<uint8_t>;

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

}  // namespace loupe_test
