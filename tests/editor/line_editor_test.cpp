// The line editor driven through the emulated keyboard: what it stores, and what it leaves on
// the screen, for the automaton, Backspace, Enter, Escape, the mode switch and the limits.
#include <string>

#include "editor/line_editor.h"
#include "tests/editor/editor_fixture.h"

namespace {

using editor_test::EditorTest;
using editor_test::first_difference;
using editor_test::GUARD_BYTE;
using editor_test::index_code_hex;
using editor_test::screen;

struct TypedCase {
  const char* keys;
  const char32_t* text;  // what the line must hold, worked out from Unicode
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.keys; }

class LineEditor : public EditorTest, public ::testing::WithParamInterface<TypedCase> {
 protected:
  // Types the keys with Enter in Hangul input and checks both the bytes and the screen, which
  // must show the background with exactly the stored line on it (caret and mode box gone).
  void expect_line(const char* keys, const std::string& hex, bool hangul = true) {
    const auto line = type_line(std::string(keys) + "<enter>", hangul);
    EXPECT_EQ(line.bytes, hex) << keys;
    EXPECT_EQ(first_difference(screen(), pattern_with_line(hex)), "") << keys;
  }
};

// The examples of the two-set layout, with the bytes they must store.
TEST_F(LineEditor, WorkedExamples) {
  const struct {
    const char* keys;
    const char* bytes;
  } cases[] = {
      {"r k", "84 20"},                    // 가
      {"g k s r m f", "CC 24 86 68"},      // 한글: ㄱ does not join the final ㄴ
      {"d k s s u d", "B0 24 8C F5"},      // 안녕
      {"d k d l", "B0 20 B2 A0"},          // 아이: the final ㅇ moves on
      {"d h k", "B1 40"},                  // 와
      {"d l f r", "B2 A9"},                // 읽
      {"r", "84 00"},                      // a lone ㄱ
      {"k", "80 20"},                      // ㅏ without initial
      {"k s", "80 24"},                    // ㅏ with the final ㄴ, no initial
  };
  for (const auto& c : cases) expect_line(c.keys, c.bytes);
}

// Where one syllable ends and the next begins.
TEST_P(LineEditor, SyllableBoundaries) {
  expect_line(GetParam().keys, index_code_hex(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Automaton, LineEditor,
    ::testing::Values(
        // ㄸ ㅃ ㅉ after a vowel begin a new syllable; ㄲ and ㅆ become finals and move on.
        TypedCase{"r k E k", U"가따"}, TypedCase{"r k Q k", U"가빠"}, TypedCase{"r k W k", U"가짜"},
        TypedCase{"r h E", U"고ㄸ"}, TypedCase{"r k R", U"갂"}, TypedCase{"r k T", U"갔"},
        TypedCase{"r k R k", U"가까"},
        // Compound finals: split by a vowel, stored whole before a consonant.
        TypedCase{"d k s w k", U"안자"}, TypedCase{"d k s w r", U"앉ㄱ"}, TypedCase{"d k f r k", U"알가"},
        TypedCase{"d k f r t", U"앍ㅅ"}, TypedCase{"e k f q", U"닯"}, TypedCase{"d j q t", U"없"},
        TypedCase{"d k s g", U"않"}, TypedCase{"r k s r", U"간ㄱ"},
        // Compound vowels, and vowels that do not combine.
        TypedCase{"d n j s", U"원"}, TypedCase{"d m l", U"의"}, TypedCase{"r h l", U"괴"},
        TypedCase{"d h k k", U"와ㅏ"}, TypedCase{"k k", U"ㅏㅏ"}, TypedCase{"d k l", U"아ㅣ"},
        // Consonant after consonant, vowel after a lone vowel's final.
        TypedCase{"r r", U"ㄱㄱ"}, TypedCase{"k s k", U"ㅏ나"},
        // Shifted vowels and shifted keys without a shifted jamo.
        TypedCase{"d O", U"얘"}, TypedCase{"d P", U"예"}, TypedCase{"D K", U"아"}));

// Backspace takes back one jamo in every state; with none left it removes the last character.
TEST_F(LineEditor, BackspaceInEveryState) {
  const struct {
    const char* keys;
    const char32_t* text;
  } cases[] = {
      {"<bs> <bs> r k", U"가"},            // on an empty line it does nothing
      {"r <bs>", U""},                     // 2: the initial goes, and with it the cell
      {"k <bs>", U""},                     // 3 without initial
      {"r k <bs>", U"ㄱ"},                 // 3
      {"r h k <bs>", U"고"},               // 4: the second vowel
      {"r h k <bs> <bs>", U"ㄱ"},
      {"r k s <bs>", U"가"},               // 5
      {"r k s <bs> <bs>", U"ㄱ"},          // 4 with a simple vowel: the vowel itself
      {"r h s <bs> k", U"고ㅏ"},           // from 5 to 4: a vowel no longer combines
      {"r k s <bs> k", U"가ㅏ"},
      {"r k s <bs> s", U"간"},             // but a final can come back
      {"r k f r <bs>", U"갈"},             // 6
      {"r k f r <bs> a", U"갊"},
      {"r k 1 <bs>", U"가"},               // 1: the last character
      {"r k 1 <bs> <bs>", U""},            // a stored syllable goes as a whole
      {"r k r k <bs> <bs> <bs>", U""},
      {"r k s k <bs> <bs> r", U"가ㄱ"},
  };
  for (const auto& c : cases) expect_line(c.keys, index_code_hex(c.text));
}

TEST_F(LineEditor, BackspaceInEnglishInput) {
  expect_line("a b <bs>", "61", false);
  expect_line("a <bs> <bs> c", "63", false);
  expect_line("<bs>", "", false);
}

// Enter stores the syllable under composition first, whatever its state.
TEST_F(LineEditor, EnterInEveryState) {
  expect_line("a b", "61 62", false);                  // 0
  expect_line("", "");                                 // 1
  expect_line("r k 1", index_code_hex(U"가1"));        // 1 after a character
  expect_line("r", index_code_hex(U"ㄱ"));             // 2
  expect_line("r k", index_code_hex(U"가"));           // 3
  expect_line("r h k", index_code_hex(U"과"));         // 4
  expect_line("r k s", index_code_hex(U"간"));         // 5
  expect_line("r k f r", index_code_hex(U"갉"));       // 6
}

TEST_F(LineEditor, EscapeEmptiesTheBufferButLeavesTheCharactersOnTheScreen) {
  const auto line = type_line("r k 1 r k s <esc>");
  EXPECT_EQ(line.buffer[0], 0);
  EXPECT_EQ(first_difference(screen(), pattern_with_line(index_code_hex(U"가1간"))), "");
}

// Left Shift + Space stores the syllable under composition before English input; back in Hangul
// input nothing is composed yet.
TEST_F(LineEditor, ModeSwitch) {
  expect_line("r k <mode> a b", index_code_hex(U"가ab"));
  EXPECT_EQ(hangul_input, 0);
  expect_line("r <mode>", index_code_hex(U"ㄱ"));
  expect_line("<mode> a <mode> k", index_code_hex(U"aㅏ"));
  EXPECT_EQ(hangul_input, 1);
  // Switching while composing is not a Backspace target: the stored syllable goes as a whole.
  expect_line("r k <mode> <bs> <mode> s", index_code_hex(U"ㄴ"));
  // The mode keeps its value from one line to the next.
  hangul_input = 0;
  const auto line = type_line("<mode> r k <enter>", false);
  EXPECT_EQ(line.bytes, index_code_hex(U"가"));
  EXPECT_EQ(hangul_input, 1);
}

// Right Shift is no modifier: with a letter nothing is reported at all.
TEST_F(LineEditor, RightShiftGivesNothing) {
  expect_line("<R-r> k", index_code_hex(U"ㅏ"));
  expect_line("<rshift> <R-a> b", "62", false);
  expect_line("<R-a> <rshift> <lshift> <sc29> <sc15> <sc59>", "", false);  // no characters either
}

TEST_F(LineEditor, KeypadInBothModes) {
  const std::string keypad = "<kp7> <kp8> <kp9> <kp-> <kp4> <kp5> <kp6> <kp+> <kp1> <kp2> <kp3> <kp0> <kp.>";
  const std::string shifted = "<S-kp7> <S-kp8> <S-kp9> <S-kp-> <S-kp4> <S-kp5> <S-kp6> <S-kp+> <S-kp1> "
                              "<S-kp2> <S-kp3> <S-kp0> <S-kp.>";
  const std::string digits = index_code_hex(U"789-456+1230.");
  for (const bool hangul : {false, true}) {
    expect_line((keypad + " <kp*>").c_str(), index_code_hex(U"789-456+1230.*"), hangul);
    expect_line((shifted + " <S-kp*>").c_str(), digits, hangul);
  }
  expect_line("r k <kp1> k", index_code_hex(U"가1ㅏ"));
}

TEST_F(LineEditor, ShiftedAndPlainCharactersInBothModes) {
  expect_line("H i 1 <S-sc2> <space> <S-sc53>", index_code_hex(U"Hi1! ?"), false);
  // In Hangul input the non-letter keys store the syllable first; Shift + Space is no space.
  expect_line("r k <space> <S-sc2> <sc12>", index_code_hex(U"가 !-"));
}

// A key taken just below the limit may store one syllable and begin another: the line can reach
// the maximum length + 3 bytes, never more.
TEST_F(LineEditor, LengthLimit) {
  auto line = type_line("1 2 3 r k f r k s s <enter>", true, 4);
  EXPECT_EQ(line.bytes, index_code_hex(U"123갈가"));
  EXPECT_EQ(line.buffer[7], 0);
  for (std::size_t i = 8; i < line.buffer.size(); ++i) ASSERT_EQ(line.buffer[i], GUARD_BYTE) << i;

  line = type_line("a b c d e <enter>", false, 3);
  EXPECT_EQ(line.bytes, "61 62 63");
  line = type_line("a b <enter>", false, 0);
  EXPECT_EQ(line.bytes, "");
  // At the limit Backspace, the mode switch, Enter and Escape still work.
  line = type_line("a b c <bs> d <mode> <mode> e <enter>", false, 3);
  EXPECT_EQ(line.bytes, "61 62 64");
}

TEST_F(LineEditor, MaximumLengthAbove252CountsAs252) {
  std::string keys;
  for (int i = 0; i < 256; ++i) keys += (i % 2) ? "a " : "b ";
  const auto line = type_line(keys + "<enter>", false, 255);
  EXPECT_EQ(line.bytes.size(), 252u * 3 - 1);
  EXPECT_EQ(line.buffer[252], 0);
}

// When a cell image cannot be allocated the key is ignored; the line so far stays as it was and
// the editor goes on.
TEST_F(LineEditor, KeyWithoutCellImageIsIgnored) {
  expect_line("a <fail> b c", "61 63", false);
  expect_line("<fail> r k", index_code_hex(U"ㅏ"));
  expect_line("r k <fail> k s", index_code_hex(U"간"));      // the new syllable of ㅏ is refused
  expect_line("r k <fail> 1 s", index_code_hex(U"간"));      // and so is the character
  expect_line("r k s <fail> k k", index_code_hex(U"가나"));  // the final moves on at the second try
  expect_line("r k <fail> s", index_code_hex(U"간"));        // a final needs no new cell
}

}  // namespace
