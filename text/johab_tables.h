// The code tables that turn the 5-bit fields of a Johab code into jamo indices, the places of the
// glyph sets in a jamo font, and the rules that choose a glyph set for each jamo of a syllable.
//
// Jamo indices count from 1 in the order of the Johab standard (19 initial consonants, 21 vowels,
// 27 final consonants); 0 means the syllable has no such jamo and JAMO_NONE marks a code that
// names no jamo at all.
#pragma once

#include <array>
#include <cstdint>

constexpr uint8_t JAMO_NONE = 255;
constexpr uint8_t INITIAL_COUNT = 19;
constexpr uint8_t MEDIAL_COUNT = 21;
constexpr uint8_t FINAL_COUNT = 27;

// Code 1 is the fill code (no initial); codes 0 and 21..31 name nothing.
inline constexpr std::array<uint8_t, 32> johab_initial_index = {
    255, 0,  1,  2,  3,  4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,
    15,  16, 17, 18, 19, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
// Code 2 is the fill code (no vowel); the codes 0, 1, 8, 9, 16, 17, 24, 25, 30, 31 name nothing.
inline constexpr std::array<uint8_t, 32> johab_medial_index = {
    255, 255, 0,  1,  2,  3,  4,  5,  255, 255, 6,  7,  8,  9,  10,  11,
    255, 255, 12, 13, 14, 15, 16, 17, 255, 255, 18, 19, 20, 21, 255, 255};
// Code 1 is the fill code (no final); codes 0, 18, 30 and 31 name nothing.
inline constexpr std::array<uint8_t, 32> johab_final_index = {
    255, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,  14,
    15,  16, 255, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 255, 255};

// The first glyph of each set of a jamo font: initial sets 0..9 of 20 glyphs, medial sets 0..3 of
// 22, final sets 0..3 of 28; 400 glyphs in all. Glyph j of a set is the jamo of index j.
constexpr int INITIAL_SETS = 10;
constexpr int MEDIAL_SETS = 4;
constexpr int FINAL_SETS = 4;
constexpr uint16_t JAMO_FONT_GLYPHS = 400;
inline constexpr std::array<uint16_t, INITIAL_SETS + MEDIAL_SETS + FINAL_SETS> glyph_set_base = {
    0,   20,  40,  60,  80, 100, 120, 140, 160, 180,  // initial sets 0..9
    200, 222, 244, 266,                               // medial sets 0..3
    288, 316, 344, 372};                              // final sets 0..3

constexpr uint8_t SET_NOT_DRAWN = 255;

// Initial set by vowel (medial index 0..21), for a syllable without a final and with one: beside a
// vertical vowel, above a horizontal one, above the compound vowels with a lower or upper stroke.
inline constexpr std::array<uint8_t, MEDIAL_COUNT + 1> initial_set_without_final = {
    1,                    // no vowel
    0, 0, 0, 0,           // ㅏ ㅐ ㅑ ㅒ
    0, 0, 0, 0,           // ㅓ ㅔ ㅕ ㅖ
    1,                    // ㅗ
    3, 3, 3,              // ㅘ ㅙ ㅚ
    1,                    // ㅛ
    2,                    // ㅜ
    4, 4, 4,              // ㅝ ㅞ ㅟ
    2,                    // ㅠ
    1,                    // ㅡ
    3,                    // ㅢ
    0};                   // ㅣ
inline constexpr std::array<uint8_t, MEDIAL_COUNT + 1> initial_set_with_final = {
    SET_NOT_DRAWN,        // no vowel
    5, 5, 5, 5,           // ㅏ ㅐ ㅑ ㅒ
    5, 5, 5, 5,           // ㅓ ㅔ ㅕ ㅖ
    6,                    // ㅗ
    8, 8, 8,              // ㅘ ㅙ ㅚ
    6,                    // ㅛ
    7,                    // ㅜ
    9, 9, 9,              // ㅝ ㅞ ㅟ
    7,                    // ㅠ
    6,                    // ㅡ
    8,                    // ㅢ
    5};                   // ㅣ
// Final set by vowel, for syllables with a final.
inline constexpr std::array<uint8_t, MEDIAL_COUNT + 1> final_set_for_medial = {
    SET_NOT_DRAWN,        // no vowel
    0, 0, 0, 0,           // ㅏ ㅐ ㅑ ㅒ
    1, 1, 1, 1,           // ㅓ ㅔ ㅕ ㅖ
    3,                    // ㅗ
    0, 0,                 // ㅘ ㅙ
    2,                    // ㅚ
    3,                    // ㅛ
    3,                    // ㅜ
    2, 2, 2,              // ㅝ ㅞ ㅟ
    3,                    // ㅠ
    3,                    // ㅡ
    2,                    // ㅢ
    2};                   // ㅣ
// Medial set by initial consonant (index 0..19): after no consonant, ㄱ, ㄲ or ㅋ the vowel takes
// set 0 (set 2 with a final), after the others set 1 (set 3 with a final).
inline constexpr std::array<uint8_t, INITIAL_COUNT + 1> medial_set_without_final = {
    0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
inline constexpr std::array<uint8_t, INITIAL_COUNT + 1> medial_set_with_final = {
    2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
