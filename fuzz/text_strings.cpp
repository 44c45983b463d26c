// libFuzzer target for the string drawing: random byte strings drawn with random current fonts
// (the built-in ones, the file font's three-block layout, other layouts, with and without a
// symbol font) at random places, into an image between guard bands and on the banked screen.
// Every font lives in a heap block of exactly its layout's size, so AddressSanitizer reports any
// glyph read outside a font; the guard bands show any write outside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "text/builtin_fonts.h"
#include "text/current_fonts.h"
#include "text/font_registry.h"
#include "text/strings.h"
#include "text/text_effects.h"

namespace {

// Takes bytes off the front of the input.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
  const uint8_t* rest() const { return data_; }
  size_t rest_size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

// A font in a block of exactly the bytes its layout covers.
std::vector<uint8_t> exact_copy(const uint8_t* source, size_t bytes) { return {source, source + bytes}; }

std::vector<uint8_t> patterned(size_t bytes, uint8_t seed) {
  std::vector<uint8_t> block(bytes);
  for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<uint8_t>(i * 97 + seed);
  return block;
}

// Bytes an ASCII font of these sizes covers (one block of 94, or the three blocks).
size_t ascii_font_bytes(uint8_t w, uint8_t h, uint8_t cw, uint8_t ch) {
  if (w == cw && h == ch) return 94u * (w / 8) * h;
  return 17u * w * h / 2 + 26u * (cw / 8) * ch;
}

struct AsciiLayout {
  uint8_t width, height, capital_width, capital_height;
};
constexpr AsciiLayout ASCII_LAYOUTS[] = {{8, 16, 8, 16}, {16, 32, 32, 32}, {8, 16, 16, 24}, {16, 16, 8, 8}};

std::vector<uint8_t> hangul_16;
std::vector<uint8_t> hangul_32;
std::vector<std::vector<uint8_t>> ascii_fonts;
std::vector<uint8_t> symbols_16;
std::vector<uint8_t> symbols_8;

void choose_fonts(uint8_t choice) {
  reset_font_registry();
  const bool tall_jamo = choice & 1;
  register_hangul_font(tall_jamo ? hangul_32.data() : hangul_16.data(), 2, 16, tall_jamo ? 32 : 16, 10, 4, 4);
  select_hangul_font(0);
  const AsciiLayout& a = ASCII_LAYOUTS[(choice >> 1) & 3];
  register_ascii_font(ascii_fonts[(choice >> 1) & 3].data(), 2, a.width, a.height, a.capital_width, a.capital_height);
  select_ascii_font(0);
  switch ((choice >> 3) & 3) {
    case 1: register_symbol_font(symbols_16.data(), 2, 16, 16); break;
    case 2: register_symbol_font(symbols_8.data(), 2, 8, 16); break;
    default: break;
  }
  select_symbol_font(0);
  current_fonts.baseline_align = (choice >> 5) & 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::power_on(pc::Profile{});
  pc::set_stdout_echo(false);
  graphics_state = GraphicsState{};
  graphics_state.adapter = ADAPTER_ET4000;
  if (!set_mode(MODE_640X480)) std::abort();
  hangul_16 = exact_copy(builtin_hangul_font, BUILTIN_HANGUL_FONT_BYTES);
  hangul_32 = patterned(400 * 64, 3);
  for (const AsciiLayout& a : ASCII_LAYOUTS) {
    ascii_fonts.push_back(a.width == 8 && a.height == 16 && a.capital_width == 8
                              ? exact_copy(builtin_ascii_font, BUILTIN_ASCII_FONT_BYTES)
                              : patterned(ascii_font_bytes(a.width, a.height, a.capital_width, a.capital_height), 7));
  }
  symbols_16 = patterned(1128 * 32, 11);
  symbols_8 = patterned(1128 * 16, 13);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  choose_fonts(input.byte());
  const uint8_t operation = input.byte();
  const auto width = static_cast<uint16_t>(input.byte() * 3 + 1);
  const auto height = static_cast<uint16_t>(input.byte() % 64 + 1);
  const uint16_t x = input.word();
  const uint16_t y = input.word();
  graphics_state.colour = input.byte();

  std::vector<char> text(input.rest(), input.rest() + input.rest_size());
  text.push_back('\0');

  constexpr size_t GUARD = 64;
  std::vector<uint8_t> image(GUARD * 2 + size_t{width} * height, 0xA5);
  uint8_t* pixels = image.data() + GUARD;
  graphics_state.buffer_width = width;
  graphics_state.buffer_height = height;

  switch (operation % 8) {
    case 0: draw_johab_string_in_buffer(pixels, x % 1024, y % 128, text.data()); break;
    case 1: draw_index_string_in_buffer(pixels, x % 1024, y % 128, text.data()); break;
    case 2: draw_ksc_string(x, y, text.data()); break;
    case 3: draw_johab_string(x, y, text.data()); break;
    case 4: draw_index_string(x, y, text.data()); break;
    case 5: draw_shadow_text(x, y, text.data()); break;
    case 6: draw_outlined_text(x % 700, y % 500, text.data()); break;
    default: draw_ascii_glyph_in_buffer(pixels, x % 1024, y % 128, static_cast<uint8_t>(0x20 + static_cast<uint8_t>(text[0]) % 95)); break;
  }
  for (size_t i = 0; i < GUARD; ++i) {
    if (image[i] != 0xA5 || image[image.size() - 1 - i] != 0xA5) std::abort();
  }
  if (graphics_state.buffer_width != width || graphics_state.buffer_height != height) std::abort();
  return 0;
}
