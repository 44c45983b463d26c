#include "text/glyph.h"

#include <array>
#include <bit>
#include <cstring>

#include "display/screen.h"
#include "platform/pc.h"

namespace {

// Start of the glyph's bitmap within its block, in the block's 16-bit offsets.
uint16_t glyph_offset(uint16_t glyph, uint8_t bytes_per_row, uint8_t height) {
  return static_cast<uint16_t>(bytes_per_row * glyph * height);
}

// For each value of a glyph byte, the eight image bytes it covers: 0xFF under a set bit, 0 under
// a clear one.
constexpr std::array<std::array<uint8_t, 8>, 256> make_byte_masks() {
  std::array<std::array<uint8_t, 8>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int column = 0; column < 8; ++column) {
      masks[bits][column] = ((bits >> (7 - column)) & 1) != 0 ? 0xFF : 0x00;
    }
  }
  return masks;
}
constexpr auto BYTE_MASKS = make_byte_masks();

// Writes the colour under the set bits of one glyph byte into the eight image bytes at `pixels`
// and keeps the bytes under its clear bits: the bytes that one buffer_put_pixel per set bit gives.
inline void blend_byte(uint8_t* pixels, uint8_t bits, uint64_t colour_word) {
  uint64_t mask;
  uint64_t old;
  std::memcpy(&mask, BYTE_MASKS[bits].data(), sizeof mask);
  std::memcpy(&old, pixels, sizeof old);
  const uint64_t blended = (old & ~mask) | (colour_word & mask);
  std::memcpy(pixels, &blended, sizeof blended);
}

}  // namespace

// The bits of a byte are taken from its rightmost pixel leftwards and the byte is done as soon as
// no set bit remains, so blank parts of a glyph cost nothing.
void draw_glyph(const uint8_t* data, uint16_t x, uint16_t y, uint16_t glyph, uint8_t width,
                uint8_t height) {
  if (data == nullptr) return;
  const uint8_t colour = graphics_state.colour;
  const uint32_t screen_width = graphics_state.screen_width;
  const uint32_t screen_height = graphics_state.screen_height;
  const auto bytes_per_row = static_cast<uint8_t>(width / 8);
  const uint16_t start = glyph_offset(glyph, bytes_per_row, height);
  pc::cpu_work(pc::Work::masked_pixels, uint32_t{width} * height);
  for (uint8_t r = 0; r < height; ++r) {
    const uint32_t row = static_cast<uint32_t>(y) + r;
    if (row >= screen_height) return;
    const auto row_offset = static_cast<uint16_t>(start + bytes_per_row * r);
    for (uint8_t k = 0; k < bytes_per_row; ++k) {
      unsigned bits = data[static_cast<uint16_t>(row_offset + k)];
      if (bits == 0) continue;
      // Eight columns on the screen and in one bank: the bank put_pixel would select for the
      // first of them, and the pixels poked straight through the window.
      const uint32_t left = static_cast<uint32_t>(x) + 8u * k;
      const uint32_t address = row * screen_width + left;
      if (left + 8u <= screen_width && (address >> 16) == ((address + 7u) >> 16)) {
        const auto bank = static_cast<uint8_t>(address >> 16);
        if (bank != graphics_state.current_bank) select_bank(bank);
        for (; bits != 0; bits &= bits - 1) {
          const uint32_t column = 7u - static_cast<uint32_t>(std::countr_zero(bits));
          pc::window_poke(static_cast<uint16_t>(address + column), colour);
        }
        continue;
      }
      for (uint32_t column = left + 7u; bits != 0; --column, bits >>= 1) {
        if ((bits & 1u) != 0 && column < screen_width) {
          put_pixel(static_cast<uint16_t>(column), static_cast<uint16_t>(row), colour);
        }
      }
    }
  }
}

// Draws one glyph byte whose eight columns start at left_column of the image row `line`: in one
// step when all eight lie inside the row, else pixel by pixel, its set bits lowest first.
inline void put_glyph_byte(uint8_t* line, uint32_t left_column, uint32_t row_length, unsigned bits,
                           uint8_t colour, uint64_t colour_word) {
  if (left_column + 8u <= row_length) {
    blend_byte(line + left_column, static_cast<uint8_t>(bits), colour_word);
    return;
  }
  for (; bits != 0; bits &= bits - 1) {
    const uint32_t column = left_column + 7u - static_cast<uint32_t>(std::countr_zero(bits));
    if (column < row_length) line[column] = colour;
  }
}

// Draws up to three glyphs of one block over one another into the image: each row is drawn once
// with the bits of all of them, which gives the bytes that drawing them one after another gives
// (they share the colour and the cell).
void draw_overlaid_glyphs_in_buffer(PixelBuffer buffer, const uint8_t* data, uint16_t x, uint16_t y,
                                    const uint16_t* glyphs, int count, uint8_t width, uint8_t height) {
  if (data == nullptr || count <= 0) return;
  const uint8_t colour = graphics_state.colour;
  const uint64_t colour_word = 0x0101010101010101ull * colour;
  const uint32_t row_length = graphics_state.buffer_width;
  const uint32_t rows = graphics_state.buffer_height;
  if (static_cast<uint32_t>(y) >= rows) return;
  const auto bytes_per_row = static_cast<uint8_t>(width / 8);
  if (count > MAX_OVERLAID_GLYPHS) count = MAX_OVERLAID_GLYPHS;
  pc::cpu_work(pc::Work::masked_pixels, uint32_t{width} * height * static_cast<uint32_t>(count));
  // Unused places repeat the first glyph, whose bits are already in.
  uint16_t starts[MAX_OVERLAID_GLYPHS];
  bool wraps = false;
  for (int i = 0; i < MAX_OVERLAID_GLYPHS; ++i) {
    starts[i] = glyph_offset(glyphs[i < count ? i : 0], bytes_per_row, height);
    wraps = wraps || uint32_t{starts[i]} + uint32_t{bytes_per_row} * height > 65536u;
  }
  const uint32_t last_row = height < rows - y ? height : rows - y;
  uint8_t* line = buffer + static_cast<uint32_t>(y) * row_length;

  if (bytes_per_row == 2 && !wraps) {
    // The 16-pixel rows of the jamo and file fonts, the common case.
    const uint8_t* a = data + starts[0];
    const uint8_t* b = data + starts[1];
    const uint8_t* c = data + starts[2];
    const bool inside = uint32_t{x} + 16u <= row_length;
    for (uint32_t r = 0; r < last_row; ++r, line += row_length, a += 2, b += 2, c += 2) {
      const auto left = static_cast<uint8_t>(a[0] | b[0] | c[0]);
      const auto right = static_cast<uint8_t>(a[1] | b[1] | c[1]);
      if (inside) {
        // A blank byte blends nothing, so no test is needed.
        blend_byte(line + x, left, colour_word);
        blend_byte(line + x + 8, right, colour_word);
      } else {
        if (left != 0) put_glyph_byte(line, x, row_length, left, colour, colour_word);
        if (right != 0) put_glyph_byte(line, x + 8u, row_length, right, colour, colour_word);
      }
    }
    return;
  }
  for (uint32_t r = 0; r < last_row; ++r, line += row_length) {
    const auto row_offset = static_cast<uint16_t>(bytes_per_row * r);
    for (uint32_t k = 0; k < bytes_per_row; ++k) {
      unsigned bits = 0;
      for (const uint16_t start : starts) bits |= data[static_cast<uint16_t>(start + row_offset + k)];
      if (bits != 0) put_glyph_byte(line, x + 8u * k, row_length, bits, colour, colour_word);
    }
  }
}

// Writes the image bytes directly, exactly where buffer_put_pixel would put them: glyph drawing
// into images is the inner loop of the captions and the outlined text.
void draw_glyph_in_buffer(PixelBuffer buffer, const uint8_t* data, uint16_t x, uint16_t y,
                          uint16_t glyph, uint8_t width, uint8_t height) {
  draw_overlaid_glyphs_in_buffer(buffer, data, x, y, &glyph, 1, width, height);
}
