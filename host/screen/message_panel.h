// The panel of text the window draws over the picture: the help of Ctrl+F1, and the short
// messages of the window's keys (a screenshot saved, a recording started, the pause). Light code
// page 437 text on a dark box that lets a little of the picture through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr int PANEL_PADDING = 6;           // pixels of box around the text
constexpr std::size_t PANEL_COLUMNS = 76;  // the most characters a line shows (608 of 640 pixels)
constexpr uint32_t PANEL_TEXT = 0xFFF0F0F0;
constexpr uint32_t PANEL_BOX = 0xD8101828;  // alpha in the top byte

struct MessagePanel {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row-major, 0xAARRGGBB
};

// The panel for these lines (8 x 16 pixels a character), each line cut to PANEL_COLUMNS; empty
// (0 x 0) for no lines.
MessagePanel draw_message_panel(const std::vector<std::string>& lines);

// A line of at most `columns` characters: a longer one keeps its end (a file's name), its
// beginning replaced by "...".
std::string panel_line(const std::string& text, std::size_t columns = PANEL_COLUMNS);

}  // namespace host
