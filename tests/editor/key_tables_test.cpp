// The key tables: the US layout for characters, the two-set Korean layout for jamo.
#include <string_view>

#include "editor/key_tables.h"
#include "tests/editor/editor_fixture.h"

namespace {

using editor_test::INITIALS;
using editor_test::VOWELS;

constexpr uint8_t SHIFT = 128;

// The keys of the main block row by row, from their first scan code, and what they type.
struct KeyRow {
  uint8_t first_scan_code;
  std::string_view plain;
  std::string_view shifted;
};

constexpr KeyRow us_rows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {71, "789-456+1230.", "789-456+1230."},  // the keypad
};

TEST(KeyTables, AsciiFollowsTheUsLayout) {
  KeyTable expected{};
  expected.fill(NO_CHARACTER);
  for (const KeyRow& row : us_rows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      expected[row.first_scan_code + i] = static_cast<uint8_t>(row.plain[i]);
      expected[SHIFT + row.first_scan_code + i] = static_cast<uint8_t>(row.shifted[i]);
    }
  }
  expected[55] = '*';  // keypad star, nothing with Shift
  expected[57] = ' ';  // Space; with left Shift the mode switch
  for (int code = 0; code < KEY_CODE_COUNT; ++code) {
    EXPECT_EQ(ascii_key_table[code], expected[code]) << "key code " << code;
  }
}

// Each letter key's jamo on the two-set layout, and with Shift for the five doubled consonants
// and the two vowels with a second stroke.
TEST(KeyTables, JamoFollowTheTwoSetLayout) {
  constexpr std::string_view letters = "qwertyuiopasdfghjklzxcvbnm";
  constexpr std::u32string_view plain = U"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ";
  constexpr std::u32string_view shifted = U"ㅃㅉㄸㄲㅆㅛㅕㅑㅒㅖㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ";
  auto jamo_value = [](char32_t jamo) {
    const std::size_t consonant = INITIALS.find(jamo);
    if (consonant != std::u32string_view::npos) return static_cast<int>(consonant + 1);
    return static_cast<int>(VOWELS.find(jamo) + 21);
  };
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const uint8_t scan = static_cast<uint8_t>(std::string_view("qwertyuiop").find(letters[i]) != std::string_view::npos
                                                  ? 16 + std::string_view("qwertyuiop").find(letters[i])
                                              : std::string_view("asdfghjkl").find(letters[i]) != std::string_view::npos
                                                  ? 30 + std::string_view("asdfghjkl").find(letters[i])
                                                  : 44 + std::string_view("zxcvbnm").find(letters[i]));
    EXPECT_EQ(jamo_key_table[scan], jamo_value(plain[i])) << letters[i];
    EXPECT_EQ(jamo_key_table[SHIFT + scan], jamo_value(shifted[i])) << "Shift " << letters[i];
  }
}

// Every key other than a letter takes its ASCII character, or is ignored without one.
TEST(KeyTables, NonLetterKeysTakeAsciiOrNothing) {
  int letters = 0;
  for (int code = 0; code < KEY_CODE_COUNT; ++code) {
    const uint8_t c = ascii_key_table[code];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      ++letters;
      EXPECT_TRUE(jamo_key_table[code] >= 1 && jamo_key_table[code] <= 41 && jamo_key_table[code] != 20) << code;
    } else if (c == NO_CHARACTER) {
      EXPECT_EQ(jamo_key_table[code], NO_JAMO) << code;
    } else {
      EXPECT_EQ(jamo_key_table[code], TAKE_ASCII) << code;
    }
  }
  EXPECT_EQ(letters, 52);
}

}  // namespace
