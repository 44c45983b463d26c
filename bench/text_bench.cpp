// Text drawing at the demonstration's sizes: a 40-character mixed Korean and English string into
// a memory image and onto the banked screen (reported per character), and one syllable composed
// into an image (the goal is well under 100 ns a syllable).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/free_bus_machine.h"
#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "input/service_flags.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "text/font_registry.h"
#include "text/strings.h"
#include "text/syllable.h"

namespace {

// 40 characters in Johab, eighteen syllables among letters and spaces:
// "Loupe 한글 demo: 오늘은 날씨가 맑고 바람이 시원합니다 ok!!"
const char MIXED_TEXT[] =
    "Loupe " "\xD0\x65" "\x8B\x69" " demo: " "\xB5\xA1" "\x93\x69" "\xB7\x65" " " "\x90\x69"
    "\xB3\xA1" "\x88\x61" " " "\xA0\x6A" "\x89\xA1" " " "\xA4\x61" "\x9C\x71" "\xB7\xA1" " "
    "\xAF\xA1" "\xB6\xA5" "\xD0\x73" "\x93\xA1" "\x94\x61" " ok!!";

int characters(const char* text) {
  int count = 0;
  for (std::size_t i = 0; text[i] != 0; i += (static_cast<uint8_t>(text[i]) >= 0x80 ? 2 : 1)) ++count;
  return count;
}

// The free-bus machine in 640 x 480, with the fonts registered.
void start_machine() {
  start_free_bus_640x480();
  reset_font_registry();
  init_font_registry();
}

void BM_MixedStringIntoImage(benchmark::State& state) {
  start_machine();
  std::vector<uint8_t> image(640 * 480);
  graphics_state.buffer_width = 640;
  graphics_state.buffer_height = 480;
  graphics_state.colour = 15;
  for (auto _ : state) {
    draw_johab_string_in_buffer(image.data(), 8, 200, MIXED_TEXT);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * characters(MIXED_TEXT));
  state.SetLabel("items = characters");
}
BENCHMARK(BM_MixedStringIntoImage);

void BM_MixedStringOnBankedScreen(benchmark::State& state) {
  start_machine();
  if (graphics_state.screen_width != 640) {
    state.SkipWithError("no 640 x 480 mode");
    return;
  }
  graphics_state.colour = 15;
  for (auto _ : state) {
    // Rows 95..111 cross the end of bank 0.
    draw_johab_string(8, 95, MIXED_TEXT);
  }
  state.SetItemsProcessed(state.iterations() * characters(MIXED_TEXT));
  state.SetLabel("items = characters");
}
BENCHMARK(BM_MixedStringOnBankedScreen);

void BM_ComposeSyllableIntoImage(benchmark::State& state) {
  start_machine();
  std::vector<uint8_t> image(640 * 480);
  graphics_state.buffer_width = 640;
  graphics_state.buffer_height = 480;
  graphics_state.colour = 15;
  // 닭 (ㄷ ㅏ ㄺ): a syllable of three glyphs with a compound final.
  for (auto _ : state) {
    compose_syllable_in_buffer(image.data(), 100, 100, 4, 1, 9);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeSyllableIntoImage);

}  // namespace
