// The emulated screen as the monitor shows it, as an indexed image with its palette: graphics
// modes through the DAC at the mode's own size, text modes drawn from the text screen with the
// code page 437 font and the standard 16-colour text palette. Screenshots, the state dump and
// the window all take the picture from here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace host {

constexpr int TEXT_CELL_WIDTH = 9;  // the VGA's 9-dot character clock: 80 columns are 720 pixels
constexpr int TEXT_CELL_HEIGHT = 16;

struct ScreenImage {
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint8_t> pixels;       // palette indices, row-major, width x height
  std::array<uint8_t, 768> palette{};  // 8-bit red, green, blue of each index

  // Red, green, blue bytes of every pixel, row-major.
  std::vector<uint8_t> to_rgb() const;
  // Adds 8-bit red, green, blue for each pixel to `out` (3 x width x height bytes).
  void append_rgb(std::vector<uint8_t>& out) const;
};

// A 6-bit DAC component as 8 bits, so that 63 becomes 255 and 0 stays 0.
constexpr uint8_t dac_to_8bit(uint8_t v) {
  v &= 0x3F;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The 16 colours of the text modes, 8 bits a component.
extern const std::array<std::array<uint8_t, 3>, 16> text_palette;

// What changes a text screen's look over time (the window blinks them; screenshots show both on).
struct TextBlink {
  bool cursor_on = true;
  bool blinking_characters_on = true;
};

// A graphics screen: width x height bytes of video memory from `vram` (what lies beyond
// `vram_bytes` shows as index 0), coloured by the 6-bit `dac`.
ScreenImage graphics_image(const uint8_t* vram, uint32_t vram_bytes, uint16_t width, uint16_t height,
                           const uint8_t* dac);

// A text screen of `columns` x `rows` cells (character, attribute) starting at `cells`, with the
// cursor at (cursor_row, cursor_column) when it lies on the screen.
ScreenImage text_image(const uint8_t* cells, uint16_t columns, uint16_t rows, int cursor_row,
                       int cursor_column, TextBlink blink = {});

// The band of rows [first, end) in which `image` differs from `shown`, a screen of the same size
// (first == end: none): the frontends redraw only that band of a picture whose size and palette
// stayed.
struct RowBand {
  int first = 0;
  int end = 0;
};
RowBand changed_rows(const ScreenImage& image, const ScreenImage& shown);
// The same for `shown.width` x `shown.height` palette indices at `pixels`, row-major: a graphics
// screen's video memory compared where it lies, without a copy.
RowBand changed_rows(const uint8_t* pixels, const ScreenImage& shown);

// The emulated machine's screen now.
ScreenImage capture_screen(TextBlink blink = {});

// The monitor's 4:3 picture, the one size of every recording.
constexpr int MONITOR_WIDTH = 640;
constexpr int MONITOR_HEIGHT = 480;
// The screen at MONITOR_WIDTH x MONITOR_HEIGHT as the monitor shows it: another size (the
// 720 x 400 text modes, 320 x 200) is stretched by whole pixels; 640 x 480 stays as it is.
ScreenImage monitor_frame(const ScreenImage& image);

}  // namespace host
