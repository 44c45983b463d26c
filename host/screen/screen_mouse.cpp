// Picture pixels to the mouse driver's positions.
#include "host/screen/screen_mouse.h"

#include "host/screen/screen_image.h"
#include "platform/machine.h"

namespace host {

namespace {

// The driver's pointer in a text mode lives on a virtual 640 x 200 screen.
constexpr int TEXT_MOUSE_WIDTH = 640;
constexpr int TEXT_MOUSE_HEIGHT = 200;

}  // namespace

void place_mouse_on_picture(int x, int y) {
  const pc::DisplayMode mode = pc::display_mode();
  if (!mode.graphics) {
    x = x * TEXT_MOUSE_WIDTH / (mode.width * TEXT_CELL_WIDTH);
    y = y * TEXT_MOUSE_HEIGHT / (mode.height * TEXT_CELL_HEIGHT);
  }
  pc::mouse_place(x, y);
}

}  // namespace host
