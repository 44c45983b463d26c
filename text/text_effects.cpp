#include "text/text_effects.h"

#include "platform/pc.h"
#include "raster/image_transfer.h"
#include "text/current_fonts.h"
#include "text/font_registry.h"
#include "text/strings.h"

namespace {

constexpr uint8_t SHADOW_COLOUR = 23;
constexpr uint8_t TEXT_PIXEL = 1;
constexpr uint8_t LOWER_RIGHT_EDGE = 23;
constexpr uint8_t UPPER_LEFT_EDGE = 20;

struct TextExtent {
  uint16_t width = 0;
  uint16_t height = 0;
};

uint8_t larger(uint8_t a, uint8_t b) { return a > b ? a : b; }

// The width of the string by the advance rules and the height of its line: the tallest cell of
// the kinds of character it holds, each kind's cell lowered by its baseline offset, which the
// string drawing computes from the same fonts.
TextExtent measure_text(const char* string) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(string);
  const CurrentFonts& f = current_fonts;
  const bool mixed = is_mixed_text(string);
  const uint8_t kept_align = f.baseline_align;
  current_fonts.baseline_align = mixed ? 1 : 0;
  update_baseline_offsets();
  current_fonts.baseline_align = kept_align;

  TextExtent extent;
  uint8_t height = 0;
  for (std::size_t i = 0; bytes[i] != 0;) {
    const uint8_t b = bytes[i];
    if (b >= 0x80) {
      extent.width = static_cast<uint16_t>(extent.width + f.hangul_glyph_width);
      height = larger(height, static_cast<uint8_t>(f.hangul_glyph_height + f.hangul_y_offset));
      if (bytes[i + 1] == 0) break;
      i += 2;
    } else if (b >= 'A' && b <= 'Z') {
      extent.width = static_cast<uint16_t>(extent.width + f.ascii_capital_width);
      height = larger(height, static_cast<uint8_t>(f.ascii_capital_height + f.ascii_y_offset));
      i += 1;
    } else {
      extent.width = static_cast<uint16_t>(extent.width + f.ascii_glyph_width);
      height = larger(height, static_cast<uint8_t>(f.ascii_glyph_height + f.ascii_y_offset));
      i += 1;
    }
  }
  extent.height = height;
  return extent;
}

// Marks, for each text pixel in index order, the first of its four neighbours that is still 0:
// right and below in the lower-right colour, left and above in the upper-left colour.
void mark_edges(uint8_t* image, uint32_t width, uint32_t size) {
  for (uint32_t j = 0; j < size; ++j) {
    if (image[j] != TEXT_PIXEL) continue;
    if (j + 1 < size && image[j + 1] == 0) {
      image[j + 1] = LOWER_RIGHT_EDGE;
    } else if (j + width < size && image[j + width] == 0) {
      image[j + width] = LOWER_RIGHT_EDGE;
    } else if (j >= 1 && image[j - 1] == 0) {
      image[j - 1] = UPPER_LEFT_EDGE;
    } else if (j >= width && image[j - width] == 0) {
      image[j - width] = UPPER_LEFT_EDGE;
    }
  }
  for (uint32_t j = 0; j < size; ++j) {
    if (image[j] == TEXT_PIXEL) image[j] = 0;
  }
}

}  // namespace

void draw_shadow_text(uint16_t x, uint16_t y, const char* string) {
  const uint8_t kept_colour = graphics_state.colour;
  graphics_state.colour = SHADOW_COLOUR;
  draw_johab_string(static_cast<uint16_t>(x + 1), static_cast<uint16_t>(y + 1), string);
  graphics_state.colour = kept_colour;
  draw_johab_string(x, y, string);
}

void draw_outlined_text(uint16_t x, uint16_t y, const char* string) {
  if (string[0] == 0) return;
  const TextExtent text = measure_text(string);
  // A margin of one pixel on every side leaves room for the outer marks.
  const auto width = static_cast<uint16_t>(text.width + 2);
  const auto height = static_cast<uint16_t>(text.height + 2);
  const uint32_t size = static_cast<uint32_t>(width) * height;
  auto* image = static_cast<uint8_t*>(pc::mem_alloc(size));
  if (image == nullptr) return;
  for (uint32_t j = 0; j < size; ++j) image[j] = 0;

  const uint16_t kept_width = graphics_state.buffer_width;
  const uint16_t kept_height = graphics_state.buffer_height;
  const uint8_t kept_colour = graphics_state.colour;
  graphics_state.buffer_width = width;
  graphics_state.buffer_height = height;
  graphics_state.colour = TEXT_PIXEL;
  draw_johab_string_in_buffer(image, 1, 1, string);
  mark_edges(image, width, size);
  put_screen_rect_transparent(image, x, y, width, height);
  graphics_state.buffer_width = kept_width;
  graphics_state.buffer_height = kept_height;
  graphics_state.colour = kept_colour;
  pc::mem_free(image);
}
