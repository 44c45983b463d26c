// The window's own keys: combinations with Ctrl or Alt (and F12 alone), so every plain key stays
// the program's. One list, for the window's matching, its title's help and the README.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

enum class HostAction : uint8_t {
  fullscreen,
  pause,         // pause and resume: the emulated clock stops
  fast_forward,  // while held: the clock runs as fast as the host computes
  speed_up,      // the next faster video bus of the --speed table
  speed_down,
  screenshot,
  record,         // start or stop a video recording
  mouse_capture,  // grab the mouse, or give it back
  help,           // the list of these keys in the title for a few seconds
};

struct HotkeyHelp {
  HostAction action;
  std::string_view keys;
  std::string_view what;
};

constexpr std::array hotkey_help = {
    HotkeyHelp{HostAction::help, "Ctrl+F1", "keys"},
    HotkeyHelp{HostAction::screenshot, "Ctrl+F5", "screenshot"},
    HotkeyHelp{HostAction::record, "Ctrl+F6", "record"},
    HotkeyHelp{HostAction::pause, "Ctrl+F7", "pause"},
    HotkeyHelp{HostAction::mouse_capture, "Ctrl+F10", "mouse"},
    HotkeyHelp{HostAction::speed_down, "Ctrl+F11", "slower"},
    HotkeyHelp{HostAction::speed_up, "Ctrl+F12", "faster"},
    HotkeyHelp{HostAction::fast_forward, "Alt+F12", "fast-forward"},
    HotkeyHelp{HostAction::fullscreen, "Alt+Enter", "fullscreen"},
};

// The keys of an action as the list gives them ("Ctrl+F7").
constexpr std::string_view hotkey_keys(HostAction action) {
  for (const HotkeyHelp& help : hotkey_help) {
    if (help.action == action) return help.keys;
  }
  return {};
}

// Every key of the list in one line: "Ctrl+F1 keys, Ctrl+F5 screenshot, ...".
inline std::string hotkey_summary() {
  std::string line;
  for (const HotkeyHelp& help : hotkey_help) {
    if (!line.empty()) line += ", ";
    line += std::string(help.keys) + " " + std::string(help.what);
  }
  return line;
}

}  // namespace host
