// Where the emulated screen goes in a window or the page: the monitor's 4:3 picture, scaled by whole
// multiples where the mode's pixels are square, and the way back from a window point to a pixel.
#pragma once

namespace host {

// The picture the window is sized for: the demonstration's 640 x 480 mode.
constexpr int BASE_WIDTH = 640;
constexpr int BASE_HEIGHT = 480;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// How the picture fills a window or screen larger than it.
enum class Fit {
  whole,  // square-pixel modes by whole multiples only, with black borders (the default)
  sharp,  // the largest 4:3 picture that fits: a whole-multiple prescale, then a smooth last step
};

struct Placement {
  PixelRect rect;             // in the window's drawable pixels
  bool whole_multiple = false;  // each screen pixel is k x k window pixels (sharp scaling)
  // The sharp fit: the screen is first enlarged by these whole factors (nearest pixel), and
  // only that picture is scaled smoothly into `rect`, so edges blur by less than a pixel.
  // 1 and 1 when no prescale is needed.
  int prescale_x = 1, prescale_y = 1;
};

// Places a screen of `screen_w` x `screen_h` pixels in a drawable area of `area_w` x `area_h`:
// centred, with the monitor's 4:3 shape. With the whole fit, modes with square pixels (640 x
// 480, 320 x 240, ...) are scaled by the largest whole multiple that fits; the others (720 x 400
// text, 320 x 200), areas too small for even 1:1, and every mode with the sharp fit fill the
// largest 4:3 rectangle that fits.
Placement place_screen(int screen_w, int screen_h, int area_w, int area_h, Fit fit = Fit::whole);

// The largest whole scale of the 640 x 480 picture that fits an area (at least 1).
unsigned fitting_scale(int area_w, int area_h);

// The screen pixel under a point of the drawable area, held to the screen's edges when the
// point lies on the border around the picture.
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint screen_point_at(const Placement& placement, int screen_w, int screen_h, int area_x, int area_y);

}  // namespace host
