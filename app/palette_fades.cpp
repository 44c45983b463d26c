// Palette effects of the demonstration: black out, fade in, and the closing transition that
// switches the picture off like a picture tube.
//
// Every palette write waits for the start of a vertical retrace, so the steps of the fades are
// paced by the display's refresh; nothing else here waits, apart from the dot's last 100 ms.
#include "app/palette_fades.h"

#include <cstring>

#include "display/screen.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"

namespace {

constexpr uint8_t BRIGHTEN_STEP = 5;
constexpr uint8_t BRIGHTEN_CEILING = 58;  // components from here on jump to full intensity
constexpr uint8_t FULL_INTENSITY = 63;
constexpr uint32_t LAST_DOT_MS = 100;

Palette* alloc_palette() { return static_cast<Palette*>(pc::mem_alloc(sizeof(Palette))); }

// One brightening step of entries 1..255 (entry 0 stays black). Writes the palette and returns
// true while some component was still below the ceiling; the step that finds none writes
// nothing, so its jumps to full intensity never reach the DAC.
bool brighten(Palette& working) {
  bool some_below = false;
  for (int i = 3; i < 768; ++i) {
    uint8_t& component = working.bytes[i];
    if (component < BRIGHTEN_CEILING) {
      component = static_cast<uint8_t>(component + BRIGHTEN_STEP);
      some_below = true;
    } else {
      component = FULL_INTENSITY;
    }
  }
  if (some_below) write_palette(working);
  return some_below;
}

// Halves the step once it would swallow what is left, and creeps by one pixel near the end.
// The step never falls to 0: on a screen narrower than 160 pixels min is 0, and a size of 1
// would otherwise halve its step to 0 and never shrink again.
uint16_t next_collapse_step(uint16_t step, uint16_t size, uint16_t min) {
  if (step >= size) step = static_cast<uint16_t>(size / 2);
  if (size <= 2 * min || step == 0) step = 1;
  return step;
}

}  // namespace

void set_black_palette() {
  Palette* black = alloc_palette();
  if (black == nullptr) return;
  std::memset(black->bytes, 0, sizeof black->bytes);
  write_palette(*black);
  pc::mem_free(black);
}

// Every component rises by one per retrace until it meets its target, all at the same pace, so
// the fade takes (largest target component + 1) palette writes.
void fade_in_palette(const Palette& target) {
  Palette* working = alloc_palette();
  if (working == nullptr) return;
  std::memset(working->bytes, 0, sizeof working->bytes);
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 0; i < 768; ++i) {
      if (working->bytes[i] < target.bytes[i]) {
        ++working->bytes[i];
        changed = true;
      }
    }
    write_palette(*working);
  }
  pc::mem_free(working);
}

void closing_transition() {
  const uint16_t screen_width = graphics_state.screen_width;
  const uint16_t screen_height = graphics_state.screen_height;
  Palette* working = alloc_palette();
  if (working == nullptr) return;
  auto* image = static_cast<PixelBuffer>(
      pc::mem_alloc(static_cast<std::size_t>(screen_width) * screen_height));
  if (image == nullptr) {
    pc::mem_free(working);
    return;
  }

  // The kept picture is addressed as the large image while the bands are drawn from it.
  const uint16_t saved_buffer_width = graphics_state.buffer_width;
  const uint16_t saved_buffer_height = graphics_state.buffer_height;
  const uint8_t saved_colour = graphics_state.colour;
  graphics_state.buffer_width = screen_width;
  graphics_state.buffer_height = screen_height;
  get_screen_rect(image, 0, 0, screen_width, screen_height);
  read_palette(*working);
  working->bytes[0] = working->bytes[1] = working->bytes[2] = 0;
  graphics_state.colour = 2;
  bool brightening = true;

  const auto cx = static_cast<uint16_t>(screen_width / 2);
  const auto cy = static_cast<uint16_t>(screen_height / 2);
  const auto min = static_cast<uint16_t>(screen_width / 160);
  uint16_t width = screen_width;
  uint16_t height = screen_height;

  // The picture collapses into a thin band round the middle row, each band in its own place.
  uint16_t step = static_cast<uint16_t>(screen_height >> 3);
  while (height > min) {
    if (brightening) brightening = brighten(*working);
    clear_screen(0);
    const auto top = static_cast<uint16_t>(cy - height / 2);
    const auto left = static_cast<uint16_t>(cx - width / 2);
    put_buffer_view(image, left, top, left, top, width, height);
    step = next_collapse_step(step, height, min);
    height = static_cast<uint16_t>(height - step);
  }
  clear_screen(1);

  // The band shrinks sideways into a short bar.
  step = static_cast<uint16_t>(screen_width >> 5);
  while (width > min) {
    if (brightening) brightening = brighten(*working);
    clear_screen(0);
    fill_screen_rect(static_cast<uint16_t>(cx - width / 2), static_cast<uint16_t>(cy - height / 2),
                     width, height);
    step = next_collapse_step(step, width, min);
    width = static_cast<uint16_t>(width - step);
  }
  clear_screen(1);
  clear_screen(0);

  // The last dot, and then nothing.
  fill_screen_rect(static_cast<uint16_t>(cx - (width + 2) / 2),
                   static_cast<uint16_t>(cy - (height + 2) / 2), static_cast<uint16_t>(width + 1),
                   static_cast<uint16_t>(height + 1));
  pc::delay_ms(LAST_DOT_MS);
  clear_screen(0);

  pc::mem_free(image);
  pc::mem_free(working);
  graphics_state.colour = saved_colour;
  graphics_state.buffer_width = saved_buffer_width;
  graphics_state.buffer_height = saved_buffer_height;
}
