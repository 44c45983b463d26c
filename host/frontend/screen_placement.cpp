// The window's geometry: integer scaling with the monitor's aspect kept.
#include "host/frontend/screen_placement.h"

#include <algorithm>

namespace host {

namespace {

// The largest rectangle of the given shape inside an area, centred.
PixelRect fit_centred(int shape_w, int shape_h, int area_w, int area_h) {
  PixelRect rect;
  if (static_cast<long long>(area_w) * shape_h <= static_cast<long long>(area_h) * shape_w) {
    rect.w = area_w;
    rect.h = static_cast<int>(static_cast<long long>(area_w) * shape_h / shape_w);
  } else {
    rect.h = area_h;
    rect.w = static_cast<int>(static_cast<long long>(area_h) * shape_w / shape_h);
  }
  rect.x = (area_w - rect.w) / 2;
  rect.y = (area_h - rect.h) / 2;
  return rect;
}

}  // namespace

Placement place_screen(int screen_w, int screen_h, int area_w, int area_h, Fit fit) {
  Placement placement;
  if (screen_w <= 0 || screen_h <= 0 || area_w <= 0 || area_h <= 0) return placement;
  const bool square_pixels = screen_w * 3 == screen_h * 4;
  if (fit == Fit::sharp) {
    placement.rect = fit_centred(4, 3, area_w, area_h);
    placement.whole_multiple =
        square_pixels && placement.rect.w % screen_w == 0 && placement.rect.w / screen_w == placement.rect.h / screen_h;
    // The nearest whole factor on each axis: the smooth step after it is then less than half
    // a prescaled pixel either way.
    const auto nearest = [](int to, int from) { return std::max(1, (2 * to + from) / (2 * from)); };
    if (!placement.whole_multiple) {
      placement.prescale_x = nearest(placement.rect.w, screen_w);
      placement.prescale_y = nearest(placement.rect.h, screen_h);
    }
    return placement;
  }
  if (square_pixels) {
    const int scale = std::min(area_w / screen_w, area_h / screen_h);
    if (scale >= 1) {
      placement.rect = {(area_w - screen_w * scale) / 2, (area_h - screen_h * scale) / 2, screen_w * scale,
                        screen_h * scale};
      placement.whole_multiple = true;
      return placement;
    }
  }
  placement.rect = fit_centred(4, 3, area_w, area_h);
  return placement;
}

unsigned fitting_scale(int area_w, int area_h) {
  const int scale = std::min(area_w / BASE_WIDTH, area_h / BASE_HEIGHT);
  return static_cast<unsigned>(std::max(scale, 1));
}

ScreenPoint screen_point_at(const Placement& placement, int screen_w, int screen_h, int area_x, int area_y) {
  const PixelRect& r = placement.rect;
  if (r.w <= 0 || r.h <= 0) return {};
  // Floor division, so points left of or above the picture land on the first pixel.
  const auto to_pixel = [](int offset, int size, int pixels) {
    const long long scaled = static_cast<long long>(offset) * pixels;
    const long long pixel = scaled >= 0 ? scaled / size : -((-scaled + size - 1) / size);
    return static_cast<int>(std::clamp<long long>(pixel, 0, pixels - 1));
  };
  return {to_pixel(area_x - r.x, r.w, screen_w), to_pixel(area_y - r.y, r.h, screen_h)};
}

}  // namespace host
