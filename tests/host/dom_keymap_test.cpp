// Browser keys (KeyboardEvent.code) become the bytes a PC keyboard sends: set 1 make and break
// codes, both Shifts apart, the 0xE0 prefix on the extra keys, and the keypad as a keypad.
#include <gtest/gtest.h>

#include <vector>

#include "host/web/dom_keymap.h"

namespace {

struct KeyCase {
  const char* code;
  std::vector<uint8_t> make;
  std::vector<uint8_t> release;
};

const KeyCase key_cases[] = {
    {"KeyA", {0x1E}, {0x9E}},
    {"KeyG", {0x22}, {0xA2}},
    {"KeyY", {0x15}, {0x95}},
    {"Digit0", {0x0B}, {0x8B}},
    {"ShiftLeft", {0x2A}, {0xAA}},
    {"ShiftRight", {0x36}, {0xB6}},
    {"ControlRight", {0xE0, 0x1D}, {0xE0, 0x9D}},
    {"AltRight", {0xE0, 0x38}, {0xE0, 0xB8}},
    {"Escape", {0x01}, {0x81}},
    {"Space", {0x39}, {0xB9}},
    {"Enter", {0x1C}, {0x9C}},
    {"NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
    {"ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},
    {"Numpad8", {0x48}, {0xC8}},
    {"NumpadDivide", {0xE0, 0x35}, {0xE0, 0xB5}},
    {"F12", {0x58}, {0xD8}},
    {"IntlBackslash", {0x56}, {0xD6}},
    {"PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
    {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
    // Keys the PC keyboard of the era does not have, and names that are no key, send nothing.
    {"MediaPlayPause", {}, {}},
    {"F13", {}, {}},
    {"keya", {}, {}},
    {"", {}, {}},
};

TEST(DomKeymap, EveryKeySendsItsSetOneCodes) {
  for (const KeyCase& c : key_cases) {
    EXPECT_EQ(host::dom_key_bytes(c.code, true), c.make) << c.code;
    EXPECT_EQ(host::dom_key_bytes(c.code, false), c.release) << c.code;
  }
}

}  // namespace
