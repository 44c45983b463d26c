// The text modes' blinking as the VGA times it from the vertical refresh: the cursor turns on and
// off every 8 frames, blinking characters every 16 (about 4.4 and 2.2 Hz at 70 Hz).
#pragma once

#include <cstdint>

#include "host/screen/screen_image.h"

namespace host {

constexpr TextBlink text_blink_at_frame(uint64_t frame) {
  return TextBlink{(frame / 8) % 2 == 0, (frame / 16) % 2 == 0};
}

}  // namespace host
