// Host keys to PC keys. The table names each physical key by the PC keyboard's key names that the
// script language uses (host/script/key_names.cpp), so the scan codes themselves are written down once.
#include "host/window/sdl_keymap.h"

#include <SDL_scancode.h>

#include <array>
#include <optional>
#include <string_view>

#include "host/script/key_names.h"

namespace host {

namespace {

struct HostKey {
  SDL_Scancode scancode;
  std::string_view pc_key;
};

constexpr std::array host_keys = {
    HostKey{SDL_SCANCODE_ESCAPE, "esc"},
    HostKey{SDL_SCANCODE_1, "1"}, HostKey{SDL_SCANCODE_2, "2"}, HostKey{SDL_SCANCODE_3, "3"},
    HostKey{SDL_SCANCODE_4, "4"}, HostKey{SDL_SCANCODE_5, "5"}, HostKey{SDL_SCANCODE_6, "6"},
    HostKey{SDL_SCANCODE_7, "7"}, HostKey{SDL_SCANCODE_8, "8"}, HostKey{SDL_SCANCODE_9, "9"},
    HostKey{SDL_SCANCODE_0, "0"},
    HostKey{SDL_SCANCODE_MINUS, "minus"},
    HostKey{SDL_SCANCODE_EQUALS, "equals"},
    HostKey{SDL_SCANCODE_BACKSPACE, "backspace"},
    HostKey{SDL_SCANCODE_TAB, "tab"},
    HostKey{SDL_SCANCODE_Q, "q"}, HostKey{SDL_SCANCODE_W, "w"}, HostKey{SDL_SCANCODE_E, "e"},
    HostKey{SDL_SCANCODE_R, "r"}, HostKey{SDL_SCANCODE_T, "t"}, HostKey{SDL_SCANCODE_Y, "y"},
    HostKey{SDL_SCANCODE_U, "u"}, HostKey{SDL_SCANCODE_I, "i"}, HostKey{SDL_SCANCODE_O, "o"},
    HostKey{SDL_SCANCODE_P, "p"},
    HostKey{SDL_SCANCODE_LEFTBRACKET, "lbracket"},
    HostKey{SDL_SCANCODE_RIGHTBRACKET, "rbracket"},
    HostKey{SDL_SCANCODE_RETURN, "enter"},
    HostKey{SDL_SCANCODE_LCTRL, "lctrl"},
    HostKey{SDL_SCANCODE_A, "a"}, HostKey{SDL_SCANCODE_S, "s"}, HostKey{SDL_SCANCODE_D, "d"},
    HostKey{SDL_SCANCODE_F, "f"}, HostKey{SDL_SCANCODE_G, "g"}, HostKey{SDL_SCANCODE_H, "h"},
    HostKey{SDL_SCANCODE_J, "j"}, HostKey{SDL_SCANCODE_K, "k"}, HostKey{SDL_SCANCODE_L, "l"},
    HostKey{SDL_SCANCODE_SEMICOLON, "semicolon"},
    HostKey{SDL_SCANCODE_APOSTROPHE, "quote"},
    HostKey{SDL_SCANCODE_GRAVE, "backquote"},
    HostKey{SDL_SCANCODE_LSHIFT, "lshift"},
    HostKey{SDL_SCANCODE_BACKSLASH, "backslash"},
    HostKey{SDL_SCANCODE_NONUSHASH, "backslash"},  // the ISO key left of Enter sits at 2Bh too
    HostKey{SDL_SCANCODE_Z, "z"}, HostKey{SDL_SCANCODE_X, "x"}, HostKey{SDL_SCANCODE_C, "c"},
    HostKey{SDL_SCANCODE_V, "v"}, HostKey{SDL_SCANCODE_B, "b"}, HostKey{SDL_SCANCODE_N, "n"},
    HostKey{SDL_SCANCODE_M, "m"},
    HostKey{SDL_SCANCODE_COMMA, "comma"},
    HostKey{SDL_SCANCODE_PERIOD, "period"},
    HostKey{SDL_SCANCODE_SLASH, "slash"},
    HostKey{SDL_SCANCODE_RSHIFT, "rshift"},
    HostKey{SDL_SCANCODE_KP_MULTIPLY, "kpmultiply"},
    HostKey{SDL_SCANCODE_LALT, "lalt"},
    HostKey{SDL_SCANCODE_SPACE, "space"},
    HostKey{SDL_SCANCODE_CAPSLOCK, "capslock"},
    HostKey{SDL_SCANCODE_F1, "f1"}, HostKey{SDL_SCANCODE_F2, "f2"}, HostKey{SDL_SCANCODE_F3, "f3"},
    HostKey{SDL_SCANCODE_F4, "f4"}, HostKey{SDL_SCANCODE_F5, "f5"}, HostKey{SDL_SCANCODE_F6, "f6"},
    HostKey{SDL_SCANCODE_F7, "f7"}, HostKey{SDL_SCANCODE_F8, "f8"}, HostKey{SDL_SCANCODE_F9, "f9"},
    HostKey{SDL_SCANCODE_F10, "f10"}, HostKey{SDL_SCANCODE_F11, "f11"},
    HostKey{SDL_SCANCODE_F12, "f12"},
    HostKey{SDL_SCANCODE_NUMLOCKCLEAR, "numlock"},
    HostKey{SDL_SCANCODE_SCROLLLOCK, "scrolllock"},
    HostKey{SDL_SCANCODE_KP_7, "kp7"}, HostKey{SDL_SCANCODE_KP_8, "kp8"},
    HostKey{SDL_SCANCODE_KP_9, "kp9"}, HostKey{SDL_SCANCODE_KP_MINUS, "kpminus"},
    HostKey{SDL_SCANCODE_KP_4, "kp4"}, HostKey{SDL_SCANCODE_KP_5, "kp5"},
    HostKey{SDL_SCANCODE_KP_6, "kp6"}, HostKey{SDL_SCANCODE_KP_PLUS, "kpplus"},
    HostKey{SDL_SCANCODE_KP_1, "kp1"}, HostKey{SDL_SCANCODE_KP_2, "kp2"},
    HostKey{SDL_SCANCODE_KP_3, "kp3"}, HostKey{SDL_SCANCODE_KP_0, "kp0"},
    HostKey{SDL_SCANCODE_KP_PERIOD, "kpperiod"},
    HostKey{SDL_SCANCODE_NONUSBACKSLASH, "sc:56"},  // the ISO key right of left Shift
    // The enhanced keyboard's extra keys (0xE0 prefix).
    HostKey{SDL_SCANCODE_KP_ENTER, "kpenter"},
    HostKey{SDL_SCANCODE_RCTRL, "rctrl"},
    HostKey{SDL_SCANCODE_KP_DIVIDE, "kpdivide"},
    HostKey{SDL_SCANCODE_RALT, "ralt"},
    HostKey{SDL_SCANCODE_HOME, "home"},
    HostKey{SDL_SCANCODE_UP, "up"},
    HostKey{SDL_SCANCODE_PAGEUP, "pageup"},
    HostKey{SDL_SCANCODE_LEFT, "left"},
    HostKey{SDL_SCANCODE_RIGHT, "right"},
    HostKey{SDL_SCANCODE_END, "end"},
    HostKey{SDL_SCANCODE_DOWN, "down"},
    HostKey{SDL_SCANCODE_PAGEDOWN, "pagedown"},
    HostKey{SDL_SCANCODE_INSERT, "insert"},
    HostKey{SDL_SCANCODE_DELETE, "delete"},
    HostKey{SDL_SCANCODE_LGUI, "lwin"},
    HostKey{SDL_SCANCODE_RGUI, "rwin"},
    HostKey{SDL_SCANCODE_APPLICATION, "menu"},
};

// The table resolved once into PC keys, indexed by scancode.
const std::array<std::optional<Key>, SDL_NUM_SCANCODES>& pc_keys() {
  static const auto keys = [] {
    std::array<std::optional<Key>, SDL_NUM_SCANCODES> table{};
    for (const HostKey& entry : host_keys) table[entry.scancode] = key_by_name(entry.pc_key);
    return table;
  }();
  return keys;
}

}  // namespace

std::vector<uint8_t> pc_key_bytes(int sdl_scancode, bool pressed) {
  // Print Screen sends a fake left Shift around its code; Pause a Ctrl+NumLock sequence with
  // the 0xE1 prefix, make and break at once on the way down and nothing on the way up.
  if (sdl_scancode == SDL_SCANCODE_PRINTSCREEN) {
    if (pressed) return {0xE0, 0x2A, 0xE0, 0x37};
    return {0xE0, 0xB7, 0xE0, 0xAA};
  }
  if (sdl_scancode == SDL_SCANCODE_PAUSE) {
    if (pressed) return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    return {};
  }
  if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES) return {};
  const std::optional<Key>& key = pc_keys()[static_cast<std::size_t>(sdl_scancode)];
  if (!key) return {};
  return pressed ? make_bytes(*key) : break_bytes(*key);
}

}  // namespace host
