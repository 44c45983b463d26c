// A freshly switched-on PC with the font registry at its start values, and the helpers the text
// tests share: memory images with guard bands, fonts made for looking at what was drawn, and the
// 640 x 480 banked screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"
#include "text/builtin_fonts.h"
#include "text/file_font.h"
#include "text/font_registry.h"

// The fonts in force field by field, for a failed comparison of two records.
inline void PrintTo(const CurrentFonts& f, std::ostream* out) {
  const auto n = [](uint8_t value) { return static_cast<int>(value); };
  *out << "{hangul " << static_cast<const void*>(f.hangul_font_data) << " type " << n(f.hangul_font_type) << ' '
       << n(f.hangul_glyph_width) << 'x' << n(f.hangul_glyph_height) << " sets " << n(f.hangul_initial_sets) << '/'
       << n(f.hangul_medial_sets) << '/' << n(f.hangul_final_sets) << "; ascii "
       << static_cast<const void*>(f.ascii_font_data) << " type " << n(f.ascii_font_type) << ' '
       << n(f.ascii_glyph_width) << 'x' << n(f.ascii_glyph_height) << " capitals " << n(f.ascii_capital_width) << 'x'
       << n(f.ascii_capital_height) << "; symbol " << static_cast<const void*>(f.symbol_font_data) << " type "
       << n(f.symbol_font_type) << ' ' << n(f.symbol_glyph_width) << 'x' << n(f.symbol_glyph_height)
       << "; offsets " << n(f.hangul_y_offset) << '/' << n(f.ascii_y_offset) << " align " << n(f.baseline_align)
       << '}';
}

namespace text_test {

using Pixels = std::set<std::pair<int, int>>;

// A memory image of width x height bytes between two guard bands that nothing may touch. Making
// it sets buffer_width and buffer_height to its size.
class Canvas {
 public:
  static constexpr uint8_t GUARD = 0xEE;
  static constexpr std::size_t GUARD_BYTES = 4096;

  Canvas(uint16_t width, uint16_t height)
      : width_(width), height_(height), bytes_(GUARD_BYTES * 2 + std::size_t{width} * height, GUARD) {
    std::fill(data(), data() + std::size_t{width} * height, uint8_t{0});
    graphics_state.buffer_width = width;
    graphics_state.buffer_height = height;
  }
  uint8_t* data() { return bytes_.data() + GUARD_BYTES; }
  uint8_t at(int x, int y) const { return bytes_[GUARD_BYTES + static_cast<std::size_t>(y) * width_ + x]; }
  bool guards_intact() const {
    for (std::size_t i = 0; i < GUARD_BYTES; ++i) {
      if (bytes_[i] != GUARD || bytes_[bytes_.size() - 1 - i] != GUARD) return false;
    }
    return true;
  }
  // The pixels that are not 0, as (x, y).
  Pixels lit() const {
    Pixels pixels;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (at(x, y) != 0) pixels.insert({x, y});
      }
    }
    return pixels;
  }

 private:
  uint16_t width_;
  uint16_t height_;
  std::vector<uint8_t> bytes_;
};

// The pixels of the 640 x 480 screen that are not 0.
inline Pixels lit_screen_pixels() {
  Pixels pixels;
  const uint8_t* memory = pc::video_memory();
  for (int i = 0; i < 640 * 480; ++i) {
    if (memory[i] != 0) pixels.insert({i % 640, i / 640});
  }
  return pixels;
}

inline uint8_t screen_pixel(int x, int y) { return pc::video_memory()[y * 640 + x]; }

// Pixels moved by (dx, dy).
inline Pixels shifted(const Pixels& pixels, int dx, int dy) {
  Pixels out;
  for (const auto& [x, y] : pixels) out.insert({x + dx, y + dy});
  return out;
}

// A font of `glyphs` glyphs of width x height in which every bit is set.
inline std::vector<uint8_t> solid_font(int glyphs, int width, int height) {
  return std::vector<uint8_t>(static_cast<std::size_t>(glyphs) * (width / 8) * height, 0xFF);
}

// A jamo font of 400 glyphs of 16 x 32 in which glyph g has one pixel, at row g / 16 and column
// g % 16: what a syllable draws shows exactly which glyphs it drew.
inline std::vector<uint8_t> glyph_number_font() {
  std::vector<uint8_t> font(400 * 64, 0);
  for (int g = 0; g < 400; ++g) {
    const int row = g / 16;
    const int column = g % 16;
    font[g * 64 + row * 2 + column / 8] = static_cast<uint8_t>(0x80 >> (column % 8));
  }
  return font;
}

// The glyph numbers that a drawing with glyph_number_font at (x, y) left in the pixels.
inline std::set<int> glyph_numbers(const Pixels& pixels, int x, int y) {
  std::set<int> numbers;
  for (const auto& [px, py] : pixels) numbers.insert((py - y) * 16 + (px - x));
  return numbers;
}

// The fonts in force after init_font_registry: the built-in Hangul and ASCII fonts, of one height.
inline CurrentFonts built_in_fonts() {
  return CurrentFonts{
      .hangul_font_data = builtin_hangul_font,
      .hangul_font_type = 2,
      .hangul_glyph_width = 16,
      .hangul_glyph_height = 16,
      .hangul_initial_sets = 10,
      .hangul_medial_sets = 4,
      .hangul_final_sets = 4,
      .ascii_font_data = builtin_ascii_font,
      .ascii_font_type = 2,
      .ascii_glyph_width = 8,
      .ascii_glyph_height = 16,
      .ascii_capital_width = 8,
      .ascii_capital_height = 16,
      .symbol_font_data = nullptr,
      .symbol_font_type = 0,
      .symbol_glyph_width = 0,
      .symbol_glyph_height = 0,
      .hangul_y_offset = 0,
      .ascii_y_offset = 0,
      .baseline_align = 1,
  };
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    file_font_buffer = nullptr;
  }
  void TearDown() override {
    if (file_font_buffer != nullptr) pc::mem_free(file_font_buffer);
    file_font_buffer = nullptr;
  }

  // 640 x 480 with 256 colours on the default adapter, cleared to 0.
  static void switch_to_graphics() {
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_640X480));
    clear_screen(0);
  }
};

// Runs the body with the working directory set to `directory`, as the program finds its files
// there.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& directory);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace text_test
