// The input-mode box: a sunken, then raised frame round the picture of the input mode.
#include "editor/mode_indicator.h"

#include "display/graphics_state.h"
#include "editor/mode_images.h"
#include "raster/frames.h"
#include "raster/image_transfer.h"
#include "text/input_mode.h"

uint8_t mode_indicator_save_area[MODE_INDICATOR_WIDTH * MODE_INDICATOR_HEIGHT] = {};
uint8_t mode_indicator_saved = 0;

// Only forgets the saved pixels; a box still on screen is not taken away.
void reset_mode_indicator() {
  mode_indicator_saved = 0;
  for (auto& pixel : mode_indicator_save_area) pixel = 0;
}

namespace {
// The picture fits exactly inside the frame: 96 + 2 * 2 = 100 wide and 16 + 2 * 2 = 20 high.
constexpr uint8_t FRAME_THICKNESS = 2;
}

void update_mode_indicator(uint8_t toggle) {
  // A screen height of 480 gives 460. It must be the same when the box goes as when it came, or
  // the pixels return to the wrong rows.
  const uint16_t top = static_cast<uint16_t>(graphics_state.screen_height - MODE_INDICATOR_HEIGHT);
  if (toggle != 0) {
    if (mode_indicator_saved) {
      put_screen_rect(mode_indicator_save_area, 0, top, MODE_INDICATOR_WIDTH, MODE_INDICATOR_HEIGHT);
      mode_indicator_saved = 0;
      return;
    }
    // Must come before any drawing, or the box itself would be saved as the background.
    get_screen_rect(mode_indicator_save_area, 0, top, MODE_INDICATOR_WIDTH, MODE_INDICATOR_HEIGHT);
    mode_indicator_saved = 1;
  }
  draw_sunken_frame(0, top, MODE_INDICATOR_WIDTH, MODE_INDICATOR_HEIGHT, FRAME_THICKNESS);
  // The face goes down before the picture, whose 0 pixels let it show through.
  fill_frame_face(0, top, MODE_INDICATOR_WIDTH, MODE_INDICATOR_HEIGHT, FRAME_THICKNESS);
  const ModeImage& image = hangul_input ? hangul_mode_image : english_mode_image;
  put_screen_rect_transparent(image.pixels, FRAME_THICKNESS, static_cast<uint16_t>(top + FRAME_THICKNESS),
                              MODE_IMAGE_WIDTH, MODE_IMAGE_HEIGHT);
  draw_raised_frame(0, top, MODE_INDICATOR_WIDTH, MODE_INDICATOR_HEIGHT, FRAME_THICKNESS);
}
