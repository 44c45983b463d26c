// The names of the PC keyboard's keys and the scan-code set 1 bytes they send.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "host/script/key_names.h"

namespace host {

namespace {

// Names in the table must be lower case, because key_by_name lowers what it is given before it
// compares. The views point at string literals, which live as long as the program.
struct NamedKey {
  std::string_view name;
  Key key;
};

// These two are constexpr so that the whole table below can be a compile-time constant.
constexpr Key plain(uint8_t code) { return Key{code, false}; }
constexpr Key extended(uint8_t code) { return Key{code, true}; }

// Some keys have two names for one code, such as esc and escape, or shift and lshift. A code alone
// does not identify a key: 0x47 is kp7 when plain and home when extended. The search takes the
// first match, so a repeated name would hide the later entry. Codes without a name here, such as
// 0x54 to 0x56, can still be written as sc:NN.
constexpr std::array key_names = {
    NamedKey{"esc", plain(0x01)},       NamedKey{"escape", plain(0x01)},
    NamedKey{"1", plain(0x02)},         NamedKey{"2", plain(0x03)},
    NamedKey{"3", plain(0x04)},         NamedKey{"4", plain(0x05)},
    NamedKey{"5", plain(0x06)},         NamedKey{"6", plain(0x07)},
    NamedKey{"7", plain(0x08)},         NamedKey{"8", plain(0x09)},
    NamedKey{"9", plain(0x0A)},         NamedKey{"0", plain(0x0B)},
    NamedKey{"minus", plain(0x0C)},     NamedKey{"equals", plain(0x0D)},
    NamedKey{"backspace", plain(0x0E)}, NamedKey{"tab", plain(0x0F)},
    NamedKey{"q", plain(0x10)},         NamedKey{"w", plain(0x11)},
    NamedKey{"e", plain(0x12)},         NamedKey{"r", plain(0x13)},
    NamedKey{"t", plain(0x14)},         NamedKey{"y", plain(0x15)},
    NamedKey{"u", plain(0x16)},         NamedKey{"i", plain(0x17)},
    NamedKey{"o", plain(0x18)},         NamedKey{"p", plain(0x19)},
    NamedKey{"lbracket", plain(0x1A)},  NamedKey{"rbracket", plain(0x1B)},
    NamedKey{"enter", plain(0x1C)},     NamedKey{"lctrl", plain(0x1D)},
    NamedKey{"ctrl", plain(0x1D)},      NamedKey{"a", plain(0x1E)},
    NamedKey{"s", plain(0x1F)},         NamedKey{"d", plain(0x20)},
    NamedKey{"f", plain(0x21)},         NamedKey{"g", plain(0x22)},
    NamedKey{"h", plain(0x23)},         NamedKey{"j", plain(0x24)},
    NamedKey{"k", plain(0x25)},         NamedKey{"l", plain(0x26)},
    NamedKey{"semicolon", plain(0x27)}, NamedKey{"quote", plain(0x28)},
    NamedKey{"backquote", plain(0x29)}, NamedKey{"lshift", plain(0x2A)},
    NamedKey{"shift", plain(0x2A)},     NamedKey{"backslash", plain(0x2B)},
    NamedKey{"z", plain(0x2C)},         NamedKey{"x", plain(0x2D)},
    NamedKey{"c", plain(0x2E)},         NamedKey{"v", plain(0x2F)},
    NamedKey{"b", plain(0x30)},         NamedKey{"n", plain(0x31)},
    NamedKey{"m", plain(0x32)},         NamedKey{"comma", plain(0x33)},
    NamedKey{"period", plain(0x34)},    NamedKey{"slash", plain(0x35)},
    NamedKey{"rshift", plain(0x36)},    NamedKey{"kpmultiply", plain(0x37)},
    NamedKey{"lalt", plain(0x38)},      NamedKey{"alt", plain(0x38)},
    NamedKey{"space", plain(0x39)},     NamedKey{"capslock", plain(0x3A)},
    NamedKey{"f1", plain(0x3B)},        NamedKey{"f2", plain(0x3C)},
    NamedKey{"f3", plain(0x3D)},        NamedKey{"f4", plain(0x3E)},
    NamedKey{"f5", plain(0x3F)},        NamedKey{"f6", plain(0x40)},
    NamedKey{"f7", plain(0x41)},        NamedKey{"f8", plain(0x42)},
    NamedKey{"f9", plain(0x43)},        NamedKey{"f10", plain(0x44)},
    NamedKey{"numlock", plain(0x45)},   NamedKey{"scrolllock", plain(0x46)},
    NamedKey{"kp7", plain(0x47)},       NamedKey{"kp8", plain(0x48)},
    NamedKey{"kp9", plain(0x49)},       NamedKey{"kpminus", plain(0x4A)},
    NamedKey{"kp4", plain(0x4B)},       NamedKey{"kp5", plain(0x4C)},
    NamedKey{"kp6", plain(0x4D)},       NamedKey{"kpplus", plain(0x4E)},
    NamedKey{"kp1", plain(0x4F)},       NamedKey{"kp2", plain(0x50)},
    NamedKey{"kp3", plain(0x51)},       NamedKey{"kp0", plain(0x52)},
    NamedKey{"kpperiod", plain(0x53)},  NamedKey{"f11", plain(0x57)},
    NamedKey{"f12", plain(0x58)},
    // The keys of the enhanced keyboard, which send 0xE0 before their code.
    NamedKey{"kpenter", extended(0x1C)}, NamedKey{"rctrl", extended(0x1D)},
    NamedKey{"kpdivide", extended(0x35)}, NamedKey{"ralt", extended(0x38)},
    NamedKey{"home", extended(0x47)},    NamedKey{"up", extended(0x48)},
    NamedKey{"pageup", extended(0x49)},  NamedKey{"left", extended(0x4B)},
    NamedKey{"right", extended(0x4D)},   NamedKey{"end", extended(0x4F)},
    NamedKey{"down", extended(0x50)},    NamedKey{"pagedown", extended(0x51)},
    NamedKey{"insert", extended(0x52)},  NamedKey{"delete", extended(0x53)},
    NamedKey{"lwin", extended(0x5B)},    NamedKey{"rwin", extended(0x5C)},
    NamedKey{"menu", extended(0x5D)},
};

// Reads exactly two hexadecimal digits, the letters in lower case, and leaves the value alone when
// it fails. For "3b" the sum goes 3, then 3 * 16 + 11 = 59, which is 0x3B.
bool hex_byte(std::string_view text, uint8_t& value) {
  if (text.size() != 2) return false;
  unsigned v = 0;
  for (const char c : text) {
    // isdigit is defined for unsigned char values, so a negative char has to be converted first.
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
                                                                 : -1;
    if (digit < 0) return false;
    v = v * 16 + static_cast<unsigned>(digit);
  }
  value = static_cast<uint8_t>(v);
  return true;
}

}  // namespace

// Tries the sc: form first and then the table. A malformed sc: code gives no key at once, without
// a search by name.
std::optional<Key> key_by_name(std::string_view name) {
  std::string lower(name);
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.starts_with("sc:")) {
    // A make code 01..7F; bit 7 is the break flag, so higher codes do not exist.
    std::string_view code = std::string_view(lower).substr(3);
    // The code above is cut from a view of the lowered string; substr on the string itself would
    // return a temporary, and the view would outlive it.
    Key key;
    // The prefix counts as one just when two more digits follow it. "sc:e048" is the extended key
    // 0x48, while "sc:e0" goes on as the plain byte 0xE0 and is refused below.
    if (code.size() == 4 && code.starts_with("e0")) {
      key.extended = true;
      code.remove_prefix(2);
    }
    // The order matters: key.code is tested after hex_byte has filled it in. Zero is refused as
    // well, since it is no key's make code.
    if (!hex_byte(code, key.code) || key.code == 0 || key.code >= 0x80) return std::nullopt;
    return key;
  }
  for (const NamedKey& entry : key_names) {
    if (entry.name == lower) return entry.key;
  }
  return std::nullopt;
}

// Covers letters by rule and the other characters by a table. Anything else gives no key, among
// them control characters other than tab, such as a newline, and bytes from 0x80 up.
std::optional<TypedCharacter> key_for_character(char c) {
  // Each key of the US layout with the characters it gives without and with Shift.
  static constexpr struct {
    // Space and tab have the same character in both columns; the unshifted one is compared first,
    // so they are typed without Shift.
    char plain, shifted;
    uint8_t code;
  } layout[] = {
      {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04},  {'4', '$', 0x05}, {'5', '%', 0x06},
      {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09},  {'9', '(', 0x0A}, {'0', ')', 0x0B},
      {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27},
      {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
      {'/', '?', 0x35}, {' ', ' ', 0x39}, {'\t', '\t', 0x0F},
  };
  // The result is dereferenced without a check, which relies on key_names holding every letter
  // from a to z. Removing or renaming one there would make this undefined behaviour.
  if (c >= 'a' && c <= 'z') return TypedCharacter{*key_by_name(std::string(1, c)), false};
  if (c >= 'A' && c <= 'Z') {
    // The table has lower-case names, so 'A' is looked up as "a" and the capital is expressed by
    // the Shift flag.
    return TypedCharacter{*key_by_name(std::string(1, static_cast<char>(c - 'A' + 'a'))), true};
  }
  for (const auto& entry : layout) {
    if (c == entry.plain) return TypedCharacter{plain(entry.code), false};
    if (c == entry.shifted) return TypedCharacter{plain(entry.code), true};
  }
  return std::nullopt;
}

// The prefix must come before the code: up sends E0 48, while 48 alone would be kp8.
std::vector<uint8_t> make_bytes(Key key) {
  if (key.extended) return {0xE0, key.code};
  return {key.code};
}

std::vector<uint8_t> break_bytes(Key key) {
  // In set 1 a release is the make code with bit 7 set: enter goes down as 1C and up as 9C, and
  // the up key is released with E0 C8. This works because make codes stay below 0x80; with bit 7
  // already set, press and release would look the same.
  const auto released = static_cast<uint8_t>(key.code | 0x80);
  if (key.extended) return {0xE0, released};
  return {released};
}

}  // namespace host
