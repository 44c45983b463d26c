// Browser keys to PC keys. The table names each physical key (KeyboardEvent.code) by the PC
// keyboard's key names that the script language uses (host/script/key_names.cpp), so the scan codes
// themselves are written down once.
#include "host/web/dom_keymap.h"

#include <array>
#include <optional>

#include "host/script/key_names.h"

namespace host {

namespace {

struct BrowserKey {
  std::string_view code;
  std::string_view pc_key;
};

constexpr std::array browser_keys = {
    BrowserKey{"Escape", "esc"},
    BrowserKey{"Digit1", "1"}, BrowserKey{"Digit2", "2"}, BrowserKey{"Digit3", "3"},
    BrowserKey{"Digit4", "4"}, BrowserKey{"Digit5", "5"}, BrowserKey{"Digit6", "6"},
    BrowserKey{"Digit7", "7"}, BrowserKey{"Digit8", "8"}, BrowserKey{"Digit9", "9"},
    BrowserKey{"Digit0", "0"},
    BrowserKey{"Minus", "minus"},
    BrowserKey{"Equal", "equals"},
    BrowserKey{"Backspace", "backspace"},
    BrowserKey{"Tab", "tab"},
    BrowserKey{"KeyQ", "q"}, BrowserKey{"KeyW", "w"}, BrowserKey{"KeyE", "e"}, BrowserKey{"KeyR", "r"},
    BrowserKey{"KeyT", "t"}, BrowserKey{"KeyY", "y"}, BrowserKey{"KeyU", "u"}, BrowserKey{"KeyI", "i"},
    BrowserKey{"KeyO", "o"}, BrowserKey{"KeyP", "p"},
    BrowserKey{"BracketLeft", "lbracket"},
    BrowserKey{"BracketRight", "rbracket"},
    BrowserKey{"Enter", "enter"},
    BrowserKey{"ControlLeft", "lctrl"},
    BrowserKey{"KeyA", "a"}, BrowserKey{"KeyS", "s"}, BrowserKey{"KeyD", "d"}, BrowserKey{"KeyF", "f"},
    BrowserKey{"KeyG", "g"}, BrowserKey{"KeyH", "h"}, BrowserKey{"KeyJ", "j"}, BrowserKey{"KeyK", "k"},
    BrowserKey{"KeyL", "l"},
    BrowserKey{"Semicolon", "semicolon"},
    BrowserKey{"Quote", "quote"},
    BrowserKey{"Backquote", "backquote"},
    BrowserKey{"ShiftLeft", "lshift"},
    BrowserKey{"Backslash", "backslash"},
    BrowserKey{"KeyZ", "z"}, BrowserKey{"KeyX", "x"}, BrowserKey{"KeyC", "c"}, BrowserKey{"KeyV", "v"},
    BrowserKey{"KeyB", "b"}, BrowserKey{"KeyN", "n"}, BrowserKey{"KeyM", "m"},
    BrowserKey{"Comma", "comma"},
    BrowserKey{"Period", "period"},
    BrowserKey{"Slash", "slash"},
    BrowserKey{"ShiftRight", "rshift"},
    BrowserKey{"NumpadMultiply", "kpmultiply"},
    BrowserKey{"AltLeft", "lalt"},
    BrowserKey{"Space", "space"},
    BrowserKey{"CapsLock", "capslock"},
    BrowserKey{"F1", "f1"}, BrowserKey{"F2", "f2"}, BrowserKey{"F3", "f3"}, BrowserKey{"F4", "f4"},
    BrowserKey{"F5", "f5"}, BrowserKey{"F6", "f6"}, BrowserKey{"F7", "f7"}, BrowserKey{"F8", "f8"},
    BrowserKey{"F9", "f9"}, BrowserKey{"F10", "f10"}, BrowserKey{"F11", "f11"}, BrowserKey{"F12", "f12"},
    BrowserKey{"NumLock", "numlock"},
    BrowserKey{"ScrollLock", "scrolllock"},
    BrowserKey{"Numpad7", "kp7"}, BrowserKey{"Numpad8", "kp8"}, BrowserKey{"Numpad9", "kp9"},
    BrowserKey{"NumpadSubtract", "kpminus"},
    BrowserKey{"Numpad4", "kp4"}, BrowserKey{"Numpad5", "kp5"}, BrowserKey{"Numpad6", "kp6"},
    BrowserKey{"NumpadAdd", "kpplus"},
    BrowserKey{"Numpad1", "kp1"}, BrowserKey{"Numpad2", "kp2"}, BrowserKey{"Numpad3", "kp3"},
    BrowserKey{"Numpad0", "kp0"},
    BrowserKey{"NumpadDecimal", "kpperiod"},
    BrowserKey{"IntlBackslash", "sc:56"},  // the ISO key right of left Shift
    // The enhanced keyboard's extra keys (0xE0 prefix).
    BrowserKey{"NumpadEnter", "kpenter"},
    BrowserKey{"ControlRight", "rctrl"},
    BrowserKey{"NumpadDivide", "kpdivide"},
    BrowserKey{"AltRight", "ralt"},
    BrowserKey{"Home", "home"},
    BrowserKey{"ArrowUp", "up"},
    BrowserKey{"PageUp", "pageup"},
    BrowserKey{"ArrowLeft", "left"},
    BrowserKey{"ArrowRight", "right"},
    BrowserKey{"End", "end"},
    BrowserKey{"ArrowDown", "down"},
    BrowserKey{"PageDown", "pagedown"},
    BrowserKey{"Insert", "insert"},
    BrowserKey{"Delete", "delete"},
    BrowserKey{"MetaLeft", "lwin"},
    BrowserKey{"MetaRight", "rwin"},
    BrowserKey{"ContextMenu", "menu"},
};

}  // namespace

std::vector<uint8_t> dom_key_bytes(std::string_view code, bool pressed) {
  // Print Screen sends a fake left Shift around its code; Pause a Ctrl+NumLock sequence with
  // the 0xE1 prefix, make and break at once on the way down and nothing on the way up.
  if (code == "PrintScreen") {
    if (pressed) return {0xE0, 0x2A, 0xE0, 0x37};
    return {0xE0, 0xB7, 0xE0, 0xAA};
  }
  if (code == "Pause") {
    if (pressed) return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    return {};
  }
  for (const BrowserKey& entry : browser_keys) {
    if (entry.code != code) continue;
    const std::optional<Key> key = key_by_name(entry.pc_key);
    if (!key) return {};
    return pressed ? make_bytes(*key) : break_bytes(*key);
  }
  return {};
}

}  // namespace host
