// The emulated mouse placed on a pixel of the picture a frontend shows (host/screen/screen_image.h).
#pragma once

namespace host {

// Places the emulated mouse at a pixel of the screen picture: in graphics modes the mode's own
// pixel; in text modes a pixel of the 9 x 16 cells, which the driver counts on its virtual
// 640 x 200 screen.
void place_mouse_on_picture(int x, int y);

}  // namespace host
