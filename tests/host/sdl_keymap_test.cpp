// Host keys become the bytes a PC keyboard sends: scan-code set 1 make and break codes, the
// 0xE0 prefix on the enhanced keyboard's extra keys, and the keypad as a keypad.

// Built with the window frontend only (LOUPE_SDL).
#ifdef LOUPE_HAVE_SDL
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/window/sdl_keymap.h"

namespace {

// A host key and what it should send. An empty list means that nothing is sent on that press or
// release.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  std::vector<uint8_t> make;
  std::vector<uint8_t> release;
};

// A release is normally the make code with bit 7 set, after the same 0xE0. Two keys differ:
// PrintScreen sends a prefixed 0x2A before its own code and undoes the two in reverse order, and
// Pause sends its break bytes, 0xE1 0x9D 0xC5, already on the press and nothing on the release.
const KeyCase key_cases[] = {
    {"A", SDL_SCANCODE_A, {0x1E}, {0x9E}},
    {"Q", SDL_SCANCODE_Q, {0x10}, {0x90}},
    {"Z", SDL_SCANCODE_Z, {0x2C}, {0xAC}},
    {"M", SDL_SCANCODE_M, {0x32}, {0xB2}},
    {"LeftShift", SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
    {"RightShift", SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
    {"LeftCtrl", SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
    {"RightCtrl", SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
    {"LeftAlt", SDL_SCANCODE_LALT, {0x38}, {0xB8}},
    {"RightAlt", SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
    {"Enter", SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
    {"Escape", SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
    {"Space", SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
    {"Backspace", SDL_SCANCODE_BACKSPACE, {0x0E}, {0x8E}},
    {"Up", SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
    {"Down", SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
    {"Left", SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
    {"Right", SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
    {"Home", SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
    {"Delete", SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
    // The keypad keeps its own codes: 8 is the plain 48h, the arrow above it the prefixed one.
    {"Keypad8", SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
    {"Keypad0", SDL_SCANCODE_KP_0, {0x52}, {0xD2}},
    {"KeypadPeriod", SDL_SCANCODE_KP_PERIOD, {0x53}, {0xD3}},
    {"KeypadPlus", SDL_SCANCODE_KP_PLUS, {0x4E}, {0xCE}},
    {"KeypadMultiply", SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
    {"KeypadDivide", SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
    {"F1", SDL_SCANCODE_F1, {0x3B}, {0xBB}},
    {"F11", SDL_SCANCODE_F11, {0x57}, {0xD7}},
    {"IsoBackslash", SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
    {"Pause", SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
    // Keys a PC keyboard of the era does not have send nothing.
    {"MediaPlay", SDL_SCANCODE_AUDIOPLAY, {}, {}},
    {"F13", SDL_SCANCODE_F13, {}, {}},
};

// Runs once for each row of key_cases, so a wrong key fails under its own name.
class KeyBytes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBytes, MakeAndBreak) {
  const KeyCase& key = GetParam();
  EXPECT_EQ(host::pc_key_bytes(key.scancode, true), key.make);
  EXPECT_EQ(host::pc_key_bytes(key.scancode, false), key.release);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(HostKeys, KeyBytes, ::testing::ValuesIn(key_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// -1 and SDL_NUM_SCANCODES lie just outside the range at either end and must not be used as an
// index. SDL_SCANCODE_UNKNOWN is 0, inside the range, but stands for no key.
TEST(KeyBytesEdges, ScancodesOutsideTheTableSendNothing) {
  EXPECT_TRUE(host::pc_key_bytes(-1, true).empty());
  EXPECT_TRUE(host::pc_key_bytes(SDL_NUM_SCANCODES, true).empty());
  EXPECT_TRUE(host::pc_key_bytes(SDL_SCANCODE_UNKNOWN, false).empty());
}

TEST(KeyBytesEdges, EveryLetterHasItsOwnMakeCodeAndABreakWithBit7) {
  std::vector<bool> seen(0x80, false);
  // SDL numbers the letters A to Z without gaps, so the loop meets all 26.
  for (int code = SDL_SCANCODE_A; code <= SDL_SCANCODE_Z; ++code) {
    const auto make = host::pc_key_bytes(code, true);
    const auto release = host::pc_key_bytes(code, false);
    // This assert and the next stop the test before make[0] is read from an empty list or used
    // past the 0x80 entries of seen.
    ASSERT_EQ(make.size(), 1u) << code;
    ASSERT_LT(make[0], 0x80);
    EXPECT_FALSE(seen[make[0]]) << "make code " << int(make[0]) << " twice";
    seen[make[0]] = true;
    // For A this is 0x1E | 0x80 = 0x9E. The OR yields an int, which the braces would refuse to
    // narrow without the cast.
    EXPECT_EQ(release, std::vector<uint8_t>{static_cast<uint8_t>(make[0] | 0x80)});
  }
}

}  // namespace

#endif  // LOUPE_HAVE_SDL
