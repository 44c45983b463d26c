// The line editor's key tables, indexed by the key code of poll_key (the scan code, plus 128
// while left Shift is held).
#pragma once

#include <array>
#include <cstdint>

constexpr int KEY_CODE_COUNT = 256;

// ascii_key_table: the character a key types on the US layout.
constexpr uint8_t NO_CHARACTER = 255;

// jamo_key_table: the jamo a letter key gives on the two-set Korean layout. 1..19 is a consonant
// index, 21..41 the vowel index + 20; TAKE_ASCII sends the key's ASCII character instead, and
// NO_JAMO marks a key without any character.
constexpr uint8_t TAKE_ASCII = 0;
constexpr uint8_t NO_JAMO = 255;
constexpr uint8_t LAST_CONSONANT_JAMO = 19;
constexpr uint8_t VOWEL_JAMO_BASE = 20;
constexpr uint8_t LAST_VOWEL_JAMO = 41;

using KeyTable = std::array<uint8_t, KEY_CODE_COUNT>;

extern const KeyTable ascii_key_table;
extern const KeyTable jamo_key_table;
