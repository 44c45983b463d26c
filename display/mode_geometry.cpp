// The screen size, buffer size and bank count of each of the system's mode numbers.
#include <array>

#include "display/screen.h"

namespace {

struct ModeGeometry {
  uint16_t mode;
  uint16_t width, height;
  bool sets_buffer;  // graphics modes make the buffer the size of the screen
  uint8_t bank_count;  // screen bytes / 65536, rounded up
};

constexpr std::array<ModeGeometry, 6> mode_geometry_table{{
    {3, 80, 25, false, 1},  // text: columns and rows
    {19, 320, 200, true, 1},
    {48, 640, 480, true, 5},
    {49, 800, 600, true, 8},
    {50, 1024, 768, true, 12},
    {51, 1280, 1024, true, 20},
}};

constexpr bool banks_cover_screens() {
  for (const ModeGeometry& g : mode_geometry_table) {
    if (!g.sets_buffer) continue;
    const uint32_t bytes = static_cast<uint32_t>(g.width) * g.height;
    if (g.bank_count != (bytes + 65535) / 65536) return false;
  }
  return true;
}
static_assert(banks_cover_screens());

}  // namespace

// Unknown mode numbers give a 0 x 0 screen with no banks; the buffer size is kept.
void apply_mode_geometry(uint16_t mode) {
  for (const ModeGeometry& g : mode_geometry_table) {
    if (g.mode != mode) continue;
    graphics_state.screen_width = g.width;
    graphics_state.screen_height = g.height;
    if (g.sets_buffer) {
      graphics_state.buffer_width = g.width;
      graphics_state.buffer_height = g.height;
    }
    graphics_state.bank_count = g.bank_count;
    return;
  }
  graphics_state.screen_width = 0;
  graphics_state.screen_height = 0;
  graphics_state.bank_count = 0;
}
