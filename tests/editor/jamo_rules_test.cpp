// The combination rules and the stored and drawn form of a syllable under composition.
#include <set>
#include <utility>

#include "editor/jamo_rules.h"
#include "tests/editor/editor_fixture.h"
#include "text/syllable.h"

namespace {

using editor_test::FINALS;
using editor_test::INITIALS;
using editor_test::VOWELS;

// Jamo numbers count from 1, which leaves 0 for "none". A letter that is not in the table also
// gives 0, because npos + 1 wraps round.
uint8_t vowel(char32_t v) { return static_cast<uint8_t>(VOWELS.find(v) + 1); }
uint8_t consonant(char32_t c) { return static_cast<uint8_t>(INITIALS.find(c) + 1); }
// Finals have their own numbering, apart from that of consonant(): ㄴ is consonant 3 but final 4,
// since ㄳ comes before it among the finals. Mixing the two would test the wrong letter.
uint8_t final_index(char32_t f) { return static_cast<uint8_t>(FINALS.find(f) + 1); }

TEST(JamoRules, VowelsCombineInExactlyTheSevenCompounds) {
  const std::set<std::pair<uint8_t, uint8_t>> compounds = {
      {vowel(U'ㅗ'), vowel(U'ㅏ')}, {vowel(U'ㅗ'), vowel(U'ㅐ')}, {vowel(U'ㅗ'), vowel(U'ㅣ')},
      {vowel(U'ㅜ'), vowel(U'ㅓ')}, {vowel(U'ㅜ'), vowel(U'ㅔ')}, {vowel(U'ㅜ'), vowel(U'ㅣ')},
      {vowel(U'ㅡ'), vowel(U'ㅣ')}};
  // All 65,536 ordered pairs are tried, 0 and numbers beyond the jamo included. The counters are
  // int because a uint8_t would wrap at 255 and never end the loop.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const int expected = compounds.count({static_cast<uint8_t>(first), static_cast<uint8_t>(second)}) ? 1 : 0;
      ASSERT_EQ(vowels_combine(static_cast<uint8_t>(first), static_cast<uint8_t>(second)), expected) << first << " " << second;
    }
  }
  // The compound has its own number, not a sum: ㅜ (14) with ㅣ (21) gives ㅟ (17). A second vowel of
  // 0 leaves the first as it is.
  EXPECT_EQ(syllable_vowel_index(vowel(U'ㅗ'), vowel(U'ㅐ')), vowel(U'ㅙ'));
  EXPECT_EQ(syllable_vowel_index(vowel(U'ㅜ'), vowel(U'ㅣ')), vowel(U'ㅟ'));
  EXPECT_EQ(syllable_vowel_index(vowel(U'ㅡ'), vowel(U'ㅣ')), vowel(U'ㅢ'));
  EXPECT_EQ(syllable_vowel_index(vowel(U'ㅏ'), 0), vowel(U'ㅏ'));
}

TEST(JamoRules, FinalsCombineInExactlyTheElevenCompounds) {
  const struct {
    char32_t first, second, compound;
  } compounds[] = {{U'ㄱ', U'ㅅ', U'ㄳ'}, {U'ㄴ', U'ㅈ', U'ㄵ'}, {U'ㄴ', U'ㅎ', U'ㄶ'}, {U'ㄹ', U'ㄱ', U'ㄺ'},
                   {U'ㄹ', U'ㅁ', U'ㄻ'}, {U'ㄹ', U'ㅂ', U'ㄼ'}, {U'ㄹ', U'ㅅ', U'ㄽ'}, {U'ㄹ', U'ㅌ', U'ㄾ'},
                   {U'ㄹ', U'ㅍ', U'ㄿ'}, {U'ㄹ', U'ㅎ', U'ㅀ'}, {U'ㅂ', U'ㅅ', U'ㅄ'}};
  std::set<std::pair<uint8_t, uint8_t>> pairs;
  for (const auto& c : compounds) {
    // Both parts are consonant numbers while the result is a final number: ㄹ (6) with ㄱ (1) gives
    // ㄺ (9).
    pairs.insert({consonant(c.first), consonant(c.second)});
    EXPECT_EQ(syllable_final_index(consonant(c.first), consonant(c.second)), final_index(c.compound));
  }
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const int expected = pairs.count({static_cast<uint8_t>(first), static_cast<uint8_t>(second)}) ? 1 : 0;
      ASSERT_EQ(finals_combine(static_cast<uint8_t>(first), static_cast<uint8_t>(second)), expected) << first << " " << second;
    }
  }
}

// A held consonant becomes the final of the same letter; ㄸ ㅃ ㅉ are never finals.
TEST(JamoRules, ConsonantFinalIndexNamesTheSameLetter) {
  EXPECT_EQ(consonant_final_index[0], 0);
  for (std::size_t i = 0; i < INITIALS.size(); ++i) {
    const std::size_t same = FINALS.find(INITIALS[i]);
    if (same == std::u32string_view::npos) continue;  // ㄸ ㅃ ㅉ
    // The table is indexed by consonant number and holds final numbers. For ㄴ, i is 2 and same is
    // 3, so entry 3 must be 4.
    EXPECT_EQ(consonant_final_index[i + 1], same + 1) << i + 1;
  }
}

// The expected bytes form one 16-bit value, high byte first: the top bit set, then five bits each
// for initial, vowel and final. 한 is 19, 1 and 4, which gives 0xCC24. Vowel 8 without a final
// leaves the low byte 0, as in 예.
TEST(JamoRules, StoreSyllableWritesTheJamoIndexCode) {
  const struct {
    int initial, vowel_1, vowel_2, final_1, final_2;
    uint8_t byte_0, byte_1;
  } cases[] = {
      {consonant(U'ㅎ'), vowel(U'ㅏ'), 0, consonant(U'ㄴ'), 0, 0xCC, 0x24},                      // 한
      {consonant(U'ㅇ'), vowel(U'ㅗ'), vowel(U'ㅏ'), 0, 0, 0xB1, 0x40},                          // 와
      {consonant(U'ㅇ'), vowel(U'ㅣ'), 0, consonant(U'ㄹ'), consonant(U'ㄱ'), 0xB2, 0xA9},       // 읽
      {consonant(U'ㅇ'), vowel(U'ㅜ'), vowel(U'ㅓ'), consonant(U'ㄹ'), consonant(U'ㄱ'), 0xB1, 0xE9},  // 웕
      {consonant(U'ㄱ'), 0, 0, 0, 0, 0x84, 0x00},                                               // lone ㄱ
      {0, vowel(U'ㅏ'), 0, consonant(U'ㄴ'), 0, 0x80, 0x24},                                     // ㅏ with ㄴ
      {consonant(U'ㅇ'), vowel(U'ㅖ'), 0, 0, 0, 0xB1, 0x00},                                     // 예
  };
  for (const auto& c : cases) {
    // The filler is non-zero so that an expected 0x00, as for the lone ㄱ, proves that the byte was
    // written.
    uint8_t bytes[3] = {0x11, 0x22, 0x33};
    store_syllable(bytes, static_cast<uint8_t>(c.initial), static_cast<uint8_t>(c.vowel_1),
                   static_cast<uint8_t>(c.vowel_2), static_cast<uint8_t>(c.final_1), static_cast<uint8_t>(c.final_2));
    EXPECT_EQ(bytes[0], c.byte_0);
    EXPECT_EQ(bytes[1], c.byte_1);
    EXPECT_EQ(bytes[2], 0x33);  // two bytes, no more
  }
}

class ComposingSyllable : public editor_test::EditorTest {};

// Drawn as compose_syllable draws the derived indices.
TEST_F(ComposingSyllable, DrawsTheDerivedIndices) {
  const auto background = editor_test::screen();
  draw_composing_syllable(40, 40, static_cast<uint8_t>(consonant(U'ㅇ')), static_cast<uint8_t>(vowel(U'ㅜ')),
                          static_cast<uint8_t>(vowel(U'ㅓ')), static_cast<uint8_t>(consonant(U'ㄹ')),
                          static_cast<uint8_t>(consonant(U'ㄱ')));
  const auto drawn = editor_test::screen();
  // The second drawing must start from the same background, or pixels left by the first could hide
  // a difference between them.
  put_screen_image(background.data());
  compose_syllable(40, 40, static_cast<uint8_t>(consonant(U'ㅇ')), static_cast<uint8_t>(vowel(U'ㅝ')),
                   static_cast<uint8_t>(final_index(U'ㄺ')));
  EXPECT_EQ(editor_test::first_difference(drawn, editor_test::screen()), "");
  // Without this check the comparison above would also pass if neither call drew anything.
  EXPECT_NE(editor_test::first_difference(drawn, background), "");
}

}  // namespace
