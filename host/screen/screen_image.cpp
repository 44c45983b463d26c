// The emulated screen as an indexed image: graphics through the DAC, text through the font.
#include "host/screen/screen_image.h"

#include <algorithm>
#include <cstring>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "host/screen/cp437_font.h"
#include "platform/machine.h"

namespace host {

namespace {

// Whether a row of `size` bytes at `a` and `b` is the same. In WebAssembly the C library's memcmp
// goes byte by byte, which at every frame costs more than the rest of a still screen, so the page
// compares sixteen bytes at a time (eight without SIMD).
bool same_row(const uint8_t* a, const uint8_t* b, std::size_t size) {
#ifdef __EMSCRIPTEN__
  std::size_t i = 0;
#ifdef __wasm_simd128__
  for (; i + 16 <= size; i += 16) {
    if (wasm_v128_any_true(wasm_v128_xor(wasm_v128_load(a + i), wasm_v128_load(b + i)))) return false;
  }
#endif
  // memcpy reads the eight bytes without needing them aligned, which a pointer cast would not
  // allow.
  for (; i + 8 <= size; i += 8) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  // What is left is shorter than eight bytes; a row of 320, 640 or 720 pixels leaves nothing for
  // this loop.
  for (; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
#else
  return std::memcmp(a, b, size) == 0;
#endif
}

}  // namespace

RowBand changed_rows(const ScreenImage& image, const ScreenImage& shown) {
  // Palettes are not compared, so a caller has to notice a palette change by itself. The sizes
  // must match too, because the rows are counted and measured by those of the shown screen.
  return changed_rows(image.pixels.data(), shown);
}

RowBand changed_rows(const uint8_t* pixels, const ScreenImage& shown) {
  const std::size_t width = shown.width;
  const auto row_same = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    return same_row(pixels + at, shown.pixels.data() + at, width);
  };
  // The band shrinks from the top and then from the bottom. If just rows 3 and 10 of 200 differ,
  // it ends as {3, 11}, with the equal rows between them included. For equal pictures the first
  // loop runs to the height, the second has nothing left to test, and first == end.
  RowBand band{0, shown.height};
  while (band.first < band.end && row_same(band.first)) ++band.first;
  while (band.end > band.first && row_same(band.end - 1)) --band.end;
  return band;
}

// Indexed by the four colour bits of a text attribute, so the order matters. Entry 6 is brown,
// with its green halved, where the pattern of the others would give a dark yellow.
const std::array<std::array<uint8_t, 3>, 16> text_palette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {
// The cursor of the colour text modes covers scan lines 13 and 14 of the 16-line cell.
constexpr int CURSOR_FIRST_LINE = 13;
constexpr int CURSOR_LAST_LINE = 14;
// Line-drawing characters carry their eighth column into the ninth, so boxes join up.
constexpr bool extends_to_ninth_column(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }
}  // namespace

// Bytes already in the vector stay in front of the new ones. The write pointer is taken after the
// resize, since growing may move the storage.
void ScreenImage::append_rgb(std::vector<uint8_t>& out) const {
  const std::size_t start = out.size();
  out.resize(start + pixels.size() * 3);
  uint8_t* dst = out.data() + start;
  for (const uint8_t index : pixels) {
    // The highest index, 255, starts at byte 765, so its three components are the last ones of the
    // 768-byte palette.
    const uint8_t* colour = &palette[index * 3u];
    *dst++ = colour[0];
    *dst++ = colour[1];
    *dst++ = colour[2];
  }
}

std::vector<uint8_t> ScreenImage::to_rgb() const {
  std::vector<uint8_t> rgb;
  append_rgb(rgb);
  return rgb;
}

ScreenImage graphics_image(const uint8_t* vram, uint32_t vram_bytes, uint16_t width, uint16_t height,
                           const uint8_t* dac) {
  ScreenImage image;
  image.width = width;
  image.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * height;
  image.pixels.assign(size, 0);
  // The copy stops at the end of the picture or of video memory, whichever comes first; the rest
  // keeps the zeros assigned above.
  std::copy_n(vram, std::min<std::size_t>(size, vram_bytes), image.pixels.begin());
  // The DAC must supply all 768 components, three for each of 256 colours, whatever the picture
  // uses.
  for (std::size_t i = 0; i < image.palette.size(); ++i) image.palette[i] = dac_to_8bit(dac[i]);
  return image;
}

ScreenImage text_image(const uint8_t* cells, uint16_t columns, uint16_t rows, int cursor_row,
                       int cursor_column, TextBlink blink) {
  ScreenImage image;
  // 80 x 25 cells give 720 x 400 pixels.
  image.width = static_cast<uint16_t>(columns * TEXT_CELL_WIDTH);
  image.height = static_cast<uint16_t>(rows * TEXT_CELL_HEIGHT);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  // Text pixels hold the indices 0 to 15, so just the first 48 palette bytes are filled and the
  // others stay zero.
  for (std::size_t i = 0; i < text_palette.size(); ++i) {
    std::copy(text_palette[i].begin(), text_palette[i].end(), image.palette.begin() + static_cast<std::ptrdiff_t>(i * 3));
  }

  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const uint8_t* cell = cells + (row * columns + column) * 2;
      const uint8_t character = cell[0];
      const uint8_t attribute = cell[1];
      // Bit 7 of the attribute blinks the character (the BIOS leaves blinking on), so the
      // background has 8 colours.
      const auto background = static_cast<uint8_t>((attribute >> 4) & 0x07);
      auto foreground = static_cast<uint8_t>(attribute & 0x0F);
      // In the off phase of the blink the character is painted in its own background colour, which
      // hides it without a separate drawing path.
      if ((attribute & 0x80) && !blink.blinking_characters_on) foreground = background;
      // A cursor position outside the screen equals no cell, so no cursor is drawn and no range
      // check is needed.
      const bool cursor_here = blink.cursor_on && row == cursor_row && column == cursor_column;
      const auto& glyph = cp437_font[character];
      for (int line = 0; line < TEXT_CELL_HEIGHT; ++line) {
        uint8_t* dst = image.pixels.data() +
                       static_cast<std::size_t>(row * TEXT_CELL_HEIGHT + line) * image.width +
                       static_cast<std::size_t>(column * TEXT_CELL_WIDTH);
        const bool cursor_line = cursor_here && line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE;
        const uint8_t bits = glyph[line];
        for (int x = 0; x < 8; ++x) {
          dst[x] = (cursor_line || (bits & (0x80 >> x))) ? foreground : background;
        }
        // The font has eight columns and the cell nine. For 0xC0 to 0xDF the ninth repeats bit 0,
        // the eighth column, so that a horizontal line meets the next cell; for other characters
        // it is background, unless the cursor covers it.
        const bool ninth = cursor_line || (extends_to_ninth_column(character) && (bits & 0x01));
        dst[8] = ninth ? foreground : background;
      }
    }
  }
  return image;
}

// Stretches by picking the nearest earlier source pixel, without blending: pixels are palette
// indices, and the average of two indices is not a colour between them.
ScreenImage monitor_frame(const ScreenImage& image) {
  if (image.width == MONITOR_WIDTH && image.height == MONITOR_HEIGHT) return image;
  ScreenImage frame;
  frame.width = MONITOR_WIDTH;
  frame.height = MONITOR_HEIGHT;
  frame.palette = image.palette;
  frame.pixels.assign(static_cast<std::size_t>(MONITOR_WIDTH) * MONITOR_HEIGHT, 0);
  // An empty image has no row to read from, so the frame stays filled with index 0.
  if (image.width == 0 || image.height == 0) return frame;
  uint8_t* out = frame.pixels.data();
  for (int y = 0; y < MONITOR_HEIGHT; ++y) {
    // With 400 source rows, y = 0 and 1 both take row 0 and y = 479 takes row 399, so the result
    // stays inside the image. Columns work the same way: from 720 pixels, x = 7 takes column 7 and
    // x = 8 takes column 9, which leaves out the ninth column of each text cell.
    const int source_y = y * image.height / MONITOR_HEIGHT;
    const uint8_t* row = image.pixels.data() + static_cast<std::size_t>(source_y) * image.width;
    for (int x = 0; x < MONITOR_WIDTH; ++x) *out++ = row[x * image.width / MONITOR_WIDTH];
  }
  return frame;
}

ScreenImage capture_screen(TextBlink blink) {
  const pc::DisplayMode mode = pc::display_mode();
  if (mode.graphics) {
    // In a graphics mode the width and height are pixels; in a text mode, below, they are columns
    // and rows of cells. The blink state has no effect on graphics.
    return graphics_image(pc::video_memory(), pc::video_memory_size(), mode.width, mode.height, pc::dac());
  }
  return text_image(pc::text_screen(), mode.width, mode.height, pc::cursor_row(), pc::cursor_column(), blink);
}

}  // namespace host
