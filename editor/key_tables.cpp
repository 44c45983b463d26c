// The two key tables, built at compile time from the rows of the keyboard.
#include "editor/key_tables.h"

#include <iterator>

#include <string_view>

namespace {

constexpr uint8_t SHIFTED = 128;

// Puts the characters of one keyboard row at consecutive key codes.
constexpr void place(KeyTable& table, int first_code, std::string_view row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    table[static_cast<std::size_t>(first_code) + i] = static_cast<uint8_t>(row[i]);
  }
}

constexpr KeyTable make_ascii_key_table() {
  KeyTable table{};
  table.fill(NO_CHARACTER);
  // Scan codes 2..13, 16..27, 30..41 and 43..53: the four rows of the main block.
  place(table, 2, "1234567890-=");
  place(table, 16, "qwertyuiop[]");
  place(table, 30, "asdfghjkl;'`");
  place(table, 43, "\\zxcvbnm,./");
  table[55] = '*';  // keypad star; with Shift it types nothing
  table[57] = ' ';  // with Shift it is the mode switch, not a character
  place(table, 71, "789-456+1230.");

  place(table, SHIFTED + 2, "!@#$%^&*()_+");
  place(table, SHIFTED + 16, "QWERTYUIOP{}");
  place(table, SHIFTED + 30, "ASDFGHJKL:\"~");
  place(table, SHIFTED + 43, "|ZXCVBNM<>?");
  place(table, SHIFTED + 71, "789-456+1230.");  // the keypad ignores Shift
  return table;
}

constexpr KeyTable ascii_table = make_ascii_key_table();

// The jamo of a letter key: its scan code, the jamo value alone and with left Shift.
struct LetterJamo {
  uint8_t scan_code;
  uint8_t plain;
  uint8_t shifted;
};

constexpr LetterJamo two_set_layout[] = {
    {16, 8, 9},    // q: ㅂ, ㅃ
    {17, 13, 14},  // w: ㅈ, ㅉ
    {18, 4, 5},    // e: ㄷ, ㄸ
    {19, 1, 2},    // r: ㄱ, ㄲ
    {20, 10, 11},  // t: ㅅ, ㅆ
    {21, 33, 33},  // y: ㅛ
    {22, 27, 27},  // u: ㅕ
    {23, 23, 23},  // i: ㅑ
    {24, 22, 24},  // o: ㅐ, ㅒ
    {25, 26, 28},  // p: ㅔ, ㅖ
    {30, 7, 7},    // a: ㅁ
    {31, 3, 3},    // s: ㄴ
    {32, 12, 12},  // d: ㅇ
    {33, 6, 6},    // f: ㄹ
    {34, 19, 19},  // g: ㅎ
    {35, 29, 29},  // h: ㅗ
    {36, 25, 25},  // j: ㅓ
    {37, 21, 21},  // k: ㅏ
    {38, 41, 41},  // l: ㅣ
    {44, 16, 16},  // z: ㅋ
    {45, 17, 17},  // x: ㅌ
    {46, 15, 15},  // c: ㅊ
    {47, 18, 18},  // v: ㅍ
    {48, 38, 38},  // b: ㅠ
    {49, 34, 34},  // n: ㅜ
    {50, 39, 39},  // m: ㅡ
};
static_assert(std::size(two_set_layout) == 26, "one entry for each letter key");
static_assert(std::size(two_set_layout) == 26);

constexpr KeyTable make_jamo_key_table() {
  KeyTable table{};
  for (std::size_t code = 0; code < table.size(); ++code) {
    table[code] = ascii_table[code] == NO_CHARACTER ? NO_JAMO : TAKE_ASCII;
  }
  for (const LetterJamo& letter : two_set_layout) {
    table[letter.scan_code] = letter.plain;
    table[SHIFTED + letter.scan_code] = letter.shifted;
  }
  return table;
}

constexpr KeyTable jamo_table = make_jamo_key_table();

static_assert(ascii_table[2] == '1' && ascii_table[SHIFTED + 2] == '!');
static_assert(ascii_table[53] == '/' && ascii_table[SHIFTED + 53] == '?');
static_assert(ascii_table[83] == '.' && ascii_table[SHIFTED + 83] == '.');
static_assert(ascii_table[SHIFTED + 55] == NO_CHARACTER && ascii_table[SHIFTED + 57] == NO_CHARACTER);
static_assert(jamo_table[19] == 1 && jamo_table[SHIFTED + 19] == 2);
static_assert(jamo_table[2] == TAKE_ASCII && jamo_table[1] == NO_JAMO);

}  // namespace

const KeyTable ascii_key_table = ascii_table;
const KeyTable jamo_key_table = jamo_table;
