// The colour-bar self-test that proves a 640 x 480 mode and its bank routine work, and the
// start-up into 640 x 480 that falls back over the chipset families and then VBE.
#include "display/adapter.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/text_console.h"

namespace {

constexpr uint16_t BAR_WIDTH = 91;
constexpr uint16_t BAR_HEIGHT = 340;
constexpr uint16_t STRIP_HEIGHT = 40;
constexpr uint16_t VESA_BUFFER_PARAGRAPHS = 16;

// Bars 1..7 over the top, and below them the strips 7, 0, 5, 0, 3, 0, 1.
uint8_t strip_colour(uint16_t i) { return i % 2 == 0 ? static_cast<uint8_t>(7 - i) : 0; }

void fill_with(uint8_t colour, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  graphics_state.colour = colour;
  fill_screen_rect(x, y, width, height);
}

}  // namespace

// The colours of the self-test pattern (red, green, blue): black, white, yellow, olive green,
// green, purple, red, blue and dark blue; entries 9 to 255 black.
const Palette test_palette = {{
    0, 0, 0,     63, 63, 63,  60, 60, 0,
    40, 60, 10,  0, 55, 0,    50, 0, 50,
    50, 0, 0,    0, 0, 50,    0, 0, 25,
}};

void load_test_palette() {
  const Palette palette = test_palette;
  write_palette(palette);
}

// Draws the bars, strips and blocks at 640 x 480 and reads back one column of each bar. The
// probes lie in banks 0, 1 and 3, so a bank routine that does not move the window shows up as a
// mismatch. Leaves colour at 8.
bool run_display_self_test() {
  load_test_palette();
  for (uint16_t i = 0; i < 7; ++i) {
    const auto x = static_cast<uint16_t>(BAR_WIDTH * i);
    fill_with(static_cast<uint8_t>(i + 1), x, 0, BAR_WIDTH, BAR_HEIGHT);
    fill_with(strip_colour(i), x, BAR_HEIGHT, BAR_WIDTH, STRIP_HEIGHT);
  }
  fill_with(1, 109, 380, 109, 100);
  fill_with(8, 218, 380, 109, 100);
  for (uint16_t i = 0; i < 7; ++i) {
    const auto x = static_cast<uint16_t>(BAR_WIDTH * i + 45);
    const auto bar = static_cast<uint8_t>(i + 1);
    if (get_pixel(x, 0) != bar || get_pixel(x, 100) != bar || get_pixel(x, 200) != bar) return false;
    if (get_pixel(x, 350) != strip_colour(i)) return false;
  }
  return true;
}

// Establishes mode 48 on a working adapter. The detected family (or VBE) is tried first; a
// detected VBE that refuses the mode ends the attempt at once. Otherwise every chipset family is
// tried in order, the detected one once more among them, and last VBE, whose self-test result
// is not required. On failure the display stays as the last attempt left it.
bool enter_svga_640x480() {
  if (graphics_state.adapter != ADAPTER_NONE) {
    if (!set_mode(MODE_640X480)) return false;
    if (run_display_self_test()) return true;
  }
  for (AdapterId family = ADAPTER_ET4000; family <= ADAPTER_ATI; ++family) {
    graphics_state.adapter = family;
    if (set_mode(MODE_640X480) && run_display_self_test()) return true;
  }
  if (!alloc_dos_buffer(VESA_BUFFER_PARAGRAPHS)) {
    console_write_line("lack of convential memory(640k)");
    return false;
  }
  if (probe_vesa()) {
    graphics_state.adapter = ADAPTER_VESA;
    if (set_mode(MODE_640X480)) {
      run_display_self_test();
      return true;
    }
  }
  free_dos_buffer();
  graphics_state.adapter = ADAPTER_NONE;
  return false;
}
