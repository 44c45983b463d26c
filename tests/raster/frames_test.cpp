// Plain frames, frame faces and bevelled frames: the colour of every pixel, the mitred corners,
// the thickness rule, and the drawing colour left as it was.
#include <functional>

#include "raster/frames.h"
#include "tests/raster/raster_fixture.h"

namespace raster_test {
namespace {

constexpr uint8_t LEFT = 31, TOP = 32, RIGHT = 33, BOTTOM = 34, FACE = 35, INK = 36;

class FrameTest : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    graphics_state.bevel_left_colour = LEFT;
    graphics_state.bevel_top_colour = TOP;
    graphics_state.bevel_right_colour = RIGHT;
    graphics_state.bevel_bottom_colour = BOTTOM;
    graphics_state.face_colour = FACE;
    graphics_state.colour = INK;
  }

  // Compares the screen with colour_of(x, y) over the frame's rectangle and a margin round it
  // (where colour_of must give 0 outside the rectangle).
  static void expect_frame(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                           const std::function<uint8_t(uint32_t, uint32_t)>& colour_of) {
    for (uint32_t py = y - 2; py < y + height + 2; ++py) {
      for (uint32_t px = x - 2; px < x + width + 2; ++px) {
        const bool inside = px >= x && px < x + width && py >= y && py < y + height;
        ASSERT_EQ(pixel(px, py), inside ? colour_of(px - x, py - y) : 0) << px << "," << py;
      }
    }
  }
};

// The bevel colour of the pixel at (a, b) from the frame's top left: each band's colour, and at
// the corners the mitre (later bands are drawn over earlier ones), as the bevel is meant to look.
uint8_t bevel_colour(uint32_t a, uint32_t b, uint32_t width, uint32_t height, uint32_t t,
                     uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  const uint32_t c = width - a;       // 1 in the rightmost column
  const uint32_t d = height - 1 - b;  // 0 in the bottom row
  const bool in_left = a < t, in_top = b < t, in_right = c <= t, in_bottom = d < t;
  if (in_top && in_left) return a >= b ? top : left;
  if (in_top && in_right) return b >= c ? right : top;
  if (in_bottom && in_left) return d >= a ? left : bottom;
  if (in_bottom && in_right) return d + 1 >= c ? right : bottom;
  if (in_left) return left;
  if (in_right) return right;
  if (in_top) return top;
  if (in_bottom) return bottom;
  return 0;
}

TEST_F(FrameTest, RaisedAndSunkenFramesMitreTheirCorners) {
  struct Case {
    const char* what;
    uint16_t x, y, width, height;
    uint8_t thickness;
    bool sunken;
    uint32_t drawn_thickness;
  };
  const Case cases[] = {
      {"raised, thickness 2", 100, 50, 30, 20, 2, false, 2},
      {"raised, thickness 4, across row 102's bank split", 240, 95, 40, 16, 4, false, 4},
      {"sunken, thickness 3", 300, 300, 25, 30, 3, true, 3},
      {"raised, width 10 and thickness 6 is drawn with thickness 1", 20, 20, 10, 12, 6, false, 1},
      {"sunken, width 11 and thickness 5 keeps 5", 60, 20, 11, 12, 5, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_screen(0);
    if (c.sunken) {
      draw_sunken_frame(c.x, c.y, c.width, c.height, c.thickness);
    } else {
      draw_raised_frame(c.x, c.y, c.width, c.height, c.thickness);
    }
    expect_frame(c.x, c.y, c.width, c.height, [&](uint32_t a, uint32_t b) {
      return c.sunken ? bevel_colour(a, b, c.width, c.height, c.drawn_thickness, RIGHT, BOTTOM, LEFT, TOP)
                      : bevel_colour(a, b, c.width, c.height, c.drawn_thickness, LEFT, TOP, RIGHT, BOTTOM);
    });
    EXPECT_EQ(graphics_state.colour, INK);
  }
}

TEST_F(FrameTest, TheFourCornerPixelsOfARaisedFrame) {
  draw_raised_frame(100, 50, 30, 20, 2);
  EXPECT_EQ(pixel(100, 50), TOP);
  EXPECT_EQ(pixel(129, 50), TOP);
  EXPECT_EQ(pixel(100, 69), LEFT);
  EXPECT_EQ(pixel(129, 69), RIGHT);
}

TEST_F(FrameTest, DrawFramePutsFourBandsInTheDrawingColour) {
  draw_frame(200, 100, 20, 10, 3);
  expect_frame(200, 100, 20, 10, [](uint32_t a, uint32_t b) -> uint8_t {
    return (a < 3 || a >= 17 || b < 3 || b >= 7) ? INK : 0;
  });
  EXPECT_EQ(graphics_state.colour, INK);
}

TEST_F(FrameTest, FillFrameFaceFillsTheInsideWithTheFaceColour) {
  struct Case {
    const char* what;
    uint16_t width, height;
    uint8_t thickness;
    uint32_t inset;  // 0: nothing filled
  };
  const Case cases[] = {
      {"inside a frame of thickness 3", 20, 12, 3, 3},
      {"thickness too large for the width counts as 1", 10, 12, 6, 1},
      {"a frame one pixel wide has no inside", 1, 12, 4, 0},
      {"bands that meet across the height leave no inside", 20, 4, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_screen(0);
    fill_frame_face(200, 100, c.width, c.height, c.thickness);
    expect_frame(200, 100, c.width, c.height, [&](uint32_t a, uint32_t b) -> uint8_t {
      const bool face = c.inset > 0 && a >= c.inset && a < c.width - c.inset && b >= c.inset &&
                        b < c.height - c.inset;
      return face ? FACE : 0;
    });
    EXPECT_EQ(graphics_state.colour, INK);
  }
}

}  // namespace
}  // namespace raster_test
