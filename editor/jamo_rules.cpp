// The combination rules of the two-set layout: compound vowels, compound finals, and the mapping
// of held consonants to final indices.
#include "editor/jamo_rules.h"

#include <cstddef>
#include <iterator>

#include "text/syllable.h"

const uint8_t consonant_final_index[] = {
    0,  1,  2,  4,  7,  7,  8,  16, 17, 17,  // none ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ
    19, 20, 21, 22, 22, 23, 24, 25, 26, 27,  // ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
};
static_assert(std::size(consonant_final_index) == CONSONANT_COUNT, "one final for each consonant");

namespace {

// Two jamo that combine, and the index of what they form.
struct JamoPair {
  uint8_t first;
  uint8_t second;
  uint8_t compound;
};

// Vowel indices; the compound is a vowel index.
constexpr JamoPair compound_vowels[] = {
    {9, 1, 10},    // ㅗ ㅏ: ㅘ
    {9, 2, 11},    // ㅗ ㅐ: ㅙ
    {9, 21, 12},   // ㅗ ㅣ: ㅚ
    {14, 5, 15},   // ㅜ ㅓ: ㅝ
    {14, 6, 16},   // ㅜ ㅔ: ㅞ
    {14, 21, 17},  // ㅜ ㅣ: ㅟ
    {19, 21, 20},  // ㅡ ㅣ: ㅢ
};
static_assert(std::size(compound_vowels) == 7, "the seven compound vowels of the two-set layout");

// Consonant indices; the compound is a final index.
constexpr JamoPair compound_finals[] = {
    {1, 10, 3},   // ㄱ ㅅ: ㄳ
    {3, 13, 5},   // ㄴ ㅈ: ㄵ
    {3, 19, 6},   // ㄴ ㅎ: ㄶ
    {6, 1, 9},    // ㄹ ㄱ: ㄺ
    {6, 7, 10},   // ㄹ ㅁ: ㄻ
    {6, 8, 11},   // ㄹ ㅂ: ㄼ
    {6, 10, 12},  // ㄹ ㅅ: ㄽ
    {6, 17, 13},  // ㄹ ㅌ: ㄾ
    {6, 18, 14},  // ㄹ ㅍ: ㄿ
    {6, 19, 15},  // ㄹ ㅎ: ㅀ
    {8, 10, 18},  // ㅂ ㅅ: ㅄ
};
static_assert(std::size(compound_finals) == 11, "the eleven compound finals");

// The compound of the pair, 0 when the pair does not combine.
template <std::size_t N>
uint8_t compound_of(const JamoPair (&pairs)[N], uint8_t first, uint8_t second) {
  for (const JamoPair& pair : pairs) {
    if (pair.first == first && pair.second == second) return pair.compound;
  }
  return 0;
}

}  // namespace

int vowels_combine(uint8_t first_vowel, uint8_t second_vowel) {
  return compound_of(compound_vowels, first_vowel, second_vowel) != 0 ? 1 : 0;
}

int finals_combine(uint8_t first_consonant, uint8_t second_consonant) {
  return compound_of(compound_finals, first_consonant, second_consonant) != 0 ? 1 : 0;
}

uint8_t syllable_vowel_index(uint8_t vowel_1, uint8_t vowel_2) {
  if (vowel_2 == 0) return vowel_1;
  return compound_of(compound_vowels, vowel_1, vowel_2);
}

uint8_t syllable_final_index(uint8_t final_1, uint8_t final_2) {
  if (final_2 == 0) return final_1 < 20 ? consonant_final_index[final_1] : 0;
  return compound_of(compound_finals, final_1, final_2);
}

void store_syllable(uint8_t* destination, uint8_t initial, uint8_t vowel_1, uint8_t vowel_2,
                    uint8_t final_1, uint8_t final_2) {
  const uint8_t vowel = syllable_vowel_index(vowel_1, vowel_2);
  const uint8_t final = syllable_final_index(final_1, final_2);
  destination[0] = static_cast<uint8_t>(0x80 | initial << 2 | vowel >> 3);
  destination[1] = static_cast<uint8_t>(((vowel << 5) & 0xFF) | final);
}

void draw_composing_syllable(uint16_t x, uint16_t y, uint8_t initial, uint8_t vowel_1,
                             uint8_t vowel_2, uint8_t final_1, uint8_t final_2) {
  compose_syllable(x, y, initial, syllable_vowel_index(vowel_1, vowel_2),
                   syllable_final_index(final_1, final_2));
}
