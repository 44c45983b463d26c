// The window's own keys: combinations with Ctrl or Alt (and F12 alone), so every plain key stays
// the program's. One list, for the window's matching, its help panel, --help and the README.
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
  help,           // the list of these keys over the picture, until pressed again
};

struct HotkeyHelp {
  HostAction action;
  std::string_view keys;
  std::string_view what;         // a word, for the title
  std::string_view description;  // a line, for --help and the window's help panel
};

constexpr std::array hotkey_help = {
    HotkeyHelp{HostAction::help, "Ctrl+F1", "keys", "these keys over the picture"},
    HotkeyHelp{HostAction::screenshot, "Ctrl+F5", "screenshot", "screenshot (also F12): the next free loupe-NNNN.png"},
    HotkeyHelp{HostAction::record, "Ctrl+F6", "record", "start or stop a video: the next free loupe-NNNN.mkv"},
    HotkeyHelp{HostAction::pause, "Ctrl+F7", "pause", "pause and resume the emulated clock"},
    HotkeyHelp{HostAction::mouse_capture, "Ctrl+F10", "mouse", "grab the mouse, or give it back"},
    HotkeyHelp{HostAction::speed_down, "Ctrl+F11", "slower", "the next slower video bus"},
    HotkeyHelp{HostAction::speed_up, "Ctrl+F12", "faster", "the next faster video bus"},
    HotkeyHelp{HostAction::fast_forward, "Alt+F12", "fast-forward", "fast-forward while held"},
    HotkeyHelp{HostAction::fullscreen, "Alt+Enter", "fullscreen", "fullscreen on and off"},
};

// The keys of an action as the list gives them ("Ctrl+F7").
constexpr std::string_view hotkey_keys(HostAction action) {
  for (const HotkeyHelp& help : hotkey_help) {
    if (help.action == action) return help.keys;
  }
  return {};
}

// Each key with its description, one a line, the descriptions in a column: "Ctrl+F1    these keys
// over the picture" and so on (`indent` spaces in front of each).
inline std::string hotkey_lines(std::size_t indent) {
  std::string lines;
  for (const HotkeyHelp& help : hotkey_help) {
    std::string keys(help.keys);
    keys.resize(11, ' ');
    lines += std::string(indent, ' ') + keys + std::string(help.description) + "\n";
  }
  return lines;
}

}  // namespace host
