// Bresenham lines and midpoint-subdivided Bezier curves, on the screen and in the large image.
#include "raster/lines_curves.h"

#include "display/screen.h"

namespace {

// Walks the line from (x1, y1) to (x2, y2) along its major axis, always in increasing major
// coordinate, and hands every pixel to plot. The minor coordinate steps when the error is zero
// as well as when it is positive, so both directions of a line give the same pixels.
// The error term is kept in 32 bits: coordinates run up to 32767 apart, and a 16-bit term would
// overflow on lines longer than 16383 pixels and leave the line's bounding box.
template <typename Plot>
void walk_line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, Plot plot) {
  const int32_t step = ((x2 >= x1 && y2 >= y1) || (x2 < x1 && y2 < y1)) ? 1 : -1;
  const int32_t dx = x1 > x2 ? x1 - x2 : x2 - x1;
  const int32_t dy = y1 > y2 ? y1 - y2 : y2 - y1;
  if (dx >= dy) {
    int32_t x = x2 < x1 ? x2 : x1;
    int32_t y = x2 < x1 ? y2 : y1;
    const int32_t end = x2 < x1 ? x1 : x2;
    int32_t error = 2 * dy - dx;
    for (;;) {
      plot(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      if (x == end) break;
      ++x;
      if (error < 0) {
        error += 2 * dy;
      } else {
        y += step;
        error += 2 * (dy - dx);
      }
    }
  } else {
    int32_t x = y1 > y2 ? x2 : x1;
    int32_t y = y1 > y2 ? y2 : y1;
    const int32_t end = y1 > y2 ? y1 : y2;
    int32_t error = 2 * dx - dy;
    for (;;) {
      plot(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      if (y == end) break;
      ++y;
      if (error < 0) {
        error += 2 * dx;
      } else {
        x += step;
        error += 2 * (dx - dy);
      }
    }
  }
}

uint16_t mid(uint16_t a, uint16_t b) { return static_cast<uint16_t>((uint32_t{a} + b) / 2); }

// De Casteljau subdivision at one half down to level 4, then one straight piece per part. The
// first half recurses; the second is handled by the loop itself.
template <typename Line>
void subdivide_bezier(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                      uint16_t x3, uint16_t y3, uint8_t depth, Line line) {
  while (depth <= 3) {
    const uint16_t x01 = mid(x0, x1), x12 = mid(x1, x2), x23 = mid(x2, x3);
    const uint16_t y01 = mid(y0, y1), y12 = mid(y1, y2), y23 = mid(y2, y3);
    const uint16_t x012 = mid(x01, x12), x123 = mid(x12, x23);
    const uint16_t y012 = mid(y01, y12), y123 = mid(y12, y23);
    const uint16_t x0123 = mid(x012, x123), y0123 = mid(y012, y123);
    ++depth;
    subdivide_bezier(x0, y0, x01, y01, x012, y012, x0123, y0123, depth, line);
    x0 = x0123;
    y0 = y0123;
    x1 = x123;
    y1 = y123;
    x2 = x23;
    y2 = y23;
  }
  line(x0, y0, x3, y3);
}

}  // namespace

void draw_line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
  walk_line(x1, y1, x2, y2, [colour](uint16_t x, uint16_t y) { put_pixel(x, y, colour); });
}

void buffer_draw_line(PixelBuffer buffer, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                      uint8_t colour) {
  walk_line(x1, y1, x2, y2,
            [buffer, colour](uint16_t x, uint16_t y) { buffer_put_pixel(buffer, x, y, colour); });
}

void draw_bezier(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                 uint16_t x3, uint16_t y3, uint8_t depth) {
  subdivide_bezier(x0, y0, x1, y1, x2, y2, x3, y3, depth,
                   [](uint16_t ax, uint16_t ay, uint16_t bx, uint16_t by) {
                     draw_line(ax, ay, bx, by, graphics_state.colour);
                   });
}

void buffer_draw_bezier(PixelBuffer buffer, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                        uint16_t x2, uint16_t y2, uint16_t x3, uint16_t y3, uint8_t depth) {
  subdivide_bezier(x0, y0, x1, y1, x2, y2, x3, y3, depth,
                   [buffer](uint16_t ax, uint16_t ay, uint16_t bx, uint16_t by) {
                     buffer_draw_line(buffer, ax, ay, bx, by, graphics_state.colour);
                   });
}
