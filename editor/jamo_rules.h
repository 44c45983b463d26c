// How the line editor's jamo combine into a syllable, and how a syllable under composition is
// stored and drawn.
//
// While composing, the editor holds a simple or compound vowel as one or two vowel indices and
// the final as one or two consonant indices; the rules here turn them into the vowel and final
// indices of the jamo-index code: 0x8000 | initial << 10 | vowel << 5 | final, high byte first.
#pragma once

#include <cstdint>

// The consonants that never become finals: ㄸ, ㅃ and ㅉ.
constexpr uint8_t CONSONANT_SSANG_DIGEUT = 5;
constexpr uint8_t CONSONANT_SSANG_BIEUP = 9;
constexpr uint8_t CONSONANT_SSANG_JIEUT = 14;

// Consonant index 0..19 to final index (none stays none).
constexpr uint32_t CONSONANT_COUNT = 20;  // none and the 19 consonants
extern const uint8_t consonant_final_index[];  // CONSONANT_COUNT entries

// 1 when the two vowel indices form a compound vowel, else 0.
int vowels_combine(uint8_t first_vowel, uint8_t second_vowel);
// 1 when the two consonant indices form a compound final, else 0.
int finals_combine(uint8_t first_consonant, uint8_t second_consonant);

// The vowel index of vowel 1 and vowel 2 (0 when vowel 2 is none); a pair outside the rules
// gives 0.
uint8_t syllable_vowel_index(uint8_t vowel_1, uint8_t vowel_2);
// The final index of the consonants final 1 and final 2 (0 when final 2 is none); a pair outside
// the rules gives 0.
uint8_t syllable_final_index(uint8_t final_1, uint8_t final_2);

// Writes the two bytes of the syllable at destination.
void store_syllable(uint8_t* destination, uint8_t initial, uint8_t vowel_1, uint8_t vowel_2,
                    uint8_t final_1, uint8_t final_2);
// Draws the syllable on the screen at (x, y) with compose_syllable.
void draw_composing_syllable(uint16_t x, uint16_t y, uint8_t initial, uint8_t vowel_1,
                             uint8_t vowel_2, uint8_t final_1, uint8_t final_2);
