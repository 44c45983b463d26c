// The window's text panel, drawn with the text screen's 8 x 16 font.
#include "host/screen/message_panel.h"

#include <algorithm>

#include "host/screen/cp437_font.h"

namespace host {

namespace {
constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;
}  // namespace

// A line that fits comes back unchanged. With 76 columns, an 80-character line becomes the three
// dots and its last 73 characters, 76 in all.
std::string panel_line(const std::string& text, std::size_t columns) {
  if (text.size() <= columns) return text;
  // The dots alone would fill three columns or fewer, and columns - 3 would wrap round below 3, so
  // the bare end of the text is shown.
  if (columns <= 3) return text.substr(text.size() - columns);
  return "..." + text.substr(text.size() - (columns - 3));
}

MessagePanel draw_message_panel(const std::vector<std::string>& lines) {
  MessagePanel panel;
  if (lines.empty()) return panel;
  std::vector<std::string> shown;
  std::size_t columns = 0;
  for (const std::string& line : lines) {
    shown.push_back(panel_line(line));
    columns = std::max(columns, shown.back().size());
  }
  panel.width = static_cast<int>(columns) * GLYPH_WIDTH + 2 * PANEL_PADDING;
  panel.height = static_cast<int>(shown.size()) * GLYPH_HEIGHT + 2 * PANEL_PADDING;
  // The box colour fills everything first, so the loops below write just the glyph pixels that are
  // set.
  panel.argb.assign(static_cast<std::size_t>(panel.width) * panel.height, PANEL_BOX);
  for (std::size_t row = 0; row < shown.size(); ++row) {
    for (std::size_t column = 0; column < shown[row].size(); ++column) {
      // char may be signed, so without the cast a code page 437 character from 0x80 up would give
      // an index outside the font.
      const auto& glyph = cp437_font[static_cast<uint8_t>(shown[row][column])];
      const int left = PANEL_PADDING + static_cast<int>(column) * GLYPH_WIDTH;
      const int top = PANEL_PADDING + static_cast<int>(row) * GLYPH_HEIGHT;
      for (int y = 0; y < GLYPH_HEIGHT; ++y) {
        for (int x = 0; x < GLYPH_WIDTH; ++x) {
          // Bit 7 of a glyph row is its leftmost pixel.
          if (glyph[y] & (0x80 >> x)) panel.argb[static_cast<std::size_t>(top + y) * panel.width + left + x] = PANEL_TEXT;
        }
      }
    }
  }
  return panel;
}

}  // namespace host
