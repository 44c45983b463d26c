// Lines and Bezier curves: the exact pixels they put, on the screen and in a memory image.
#include <vector>

#include "raster/lines_curves.h"
#include "tests/raster/raster_fixture.h"

namespace raster_test {
namespace {

struct LineCase {
  const char* what;
  uint16_t x1, y1, x2, y2;
  Pixels pixels;
};

const LineCase line_cases[] = {
    {"shallow", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"shallow, ends exchanged", 3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"vertical", 5, 0, 5, 4, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}},
    {"diagonal drawn backwards", 4, 4, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {"rising diagonal", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
    {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    {"steep, ends exchanged", 1, 3, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    {"steep leaning left", 3, 0, 2, 3, {{3, 0}, {3, 1}, {2, 2}, {2, 3}}},
    {"horizontal, right to left", 9, 7, 6, 7, {{6, 7}, {7, 7}, {8, 7}, {9, 7}}},
    {"both ends in one place", 2, 2, 2, 2, {{2, 2}}},
};

class LineTest : public RasterTest {};

TEST_F(LineTest, DrawLinePutsTheBresenhamPixels) {
  for (const LineCase& c : line_cases) {
    SCOPED_TRACE(c.what);
    clear_screen(0);
    draw_line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(lit_pixels(), c.pixels);
    EXPECT_EQ(pixel(c.x1, c.y1), 9);
  }
}

TEST_F(LineTest, DrawLineCrossesBankBoundaries) {
  draw_line(250, 102, 260, 102, 5);  // row 102 changes bank at column 256
  Pixels expected;
  for (int x = 250; x <= 260; ++x) expected.insert({x, 102});
  EXPECT_EQ(lit_pixels(), expected);
}

// The same walk into a memory image of row length buffer_width.
Pixels buffer_pixels(const std::vector<uint8_t>& buffer, uint32_t width) {
  Pixels lit;
  for (uint32_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != 0) lit.insert({static_cast<int>(i % width), static_cast<int>(i / width)});
  }
  return lit;
}

TEST(BufferLine, PutsTheSamePixelsAsTheScreenLine) {
  graphics_state.buffer_width = 12;
  graphics_state.buffer_height = 10;
  for (const LineCase& c : line_cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> buffer(12 * 10, 0);
    buffer_draw_line(buffer.data(), c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(buffer_pixels(buffer, 12), c.pixels);
  }
  graphics_state = GraphicsState{};
}

// Far-apart ends make 2 * (dy - dx) overflow 16 bits; the line must still step its minor
// coordinate exactly once and stay within the two rows.
TEST(BufferLine, AVeryLongLineStaysBetweenItsEnds) {
  constexpr uint16_t width = 20001;
  graphics_state.buffer_width = width;
  graphics_state.buffer_height = 2;
  std::vector<uint8_t> buffer(width * 3u, 0);  // a third row to catch a stray step
  buffer_draw_line(buffer.data(), 0, 0, 20000, 1, 1);
  uint32_t in_row0 = 0, in_row1 = 0;
  for (uint32_t x = 0; x < width; ++x) {
    ASSERT_EQ(buffer[x] + buffer[width + x], 1) << "column " << x;
    in_row0 += buffer[x];
    in_row1 += buffer[width + x];
  }
  EXPECT_EQ(in_row0, 10000u);
  EXPECT_EQ(in_row1, 10001u);
  for (uint32_t x = 0; x < width; ++x) ASSERT_EQ(buffer[2u * width + x], 0) << x;
  graphics_state = GraphicsState{};
}

class BezierTest : public RasterTest {
 protected:
  // The pixels of straight pieces through the given points, one after another.
  static Pixels polyline(const std::vector<std::pair<int, int>>& points) {
    clear_screen(0);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      draw_line(static_cast<uint16_t>(points[i].first), static_cast<uint16_t>(points[i].second),
                static_cast<uint16_t>(points[i + 1].first), static_cast<uint16_t>(points[i + 1].second), 1);
    }
    return lit_pixels();
  }
};

TEST_F(BezierTest, FourEqualControlPointsGiveOnePixel) {
  graphics_state.colour = 7;
  draw_bezier(100, 200, 100, 200, 100, 200, 100, 200, 0);
  EXPECT_EQ(lit_pixels(), (Pixels{{100, 200}}));
  EXPECT_EQ(pixel(100, 200), 7);
}

TEST_F(BezierTest, DepthChoosesHowManyPiecesTheCurveIsMadeOf) {
  // P0 (0, 0), P1 (0, 30), P2 (30, 30), P3 (30, 0): halving with rounded-down midpoints.
  struct Case {
    const char* what;
    uint8_t depth;
    std::vector<std::pair<int, int>> corners;
  };
  const Case cases[] = {
      {"depth 4: one line from P0 to P3", 4, {{0, 0}, {30, 0}}},
      {"depth 9: one line as well", 9, {{0, 0}, {30, 0}}},
      {"depth 3: two pieces meeting at the curve's midpoint", 3, {{0, 0}, {14, 22}, {30, 0}}},
      {"depth 2: four pieces", 2, {{0, 0}, {3, 16}, {14, 22}, {25, 16}, {30, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pixels expected = polyline(c.corners);
    clear_screen(0);
    graphics_state.colour = 4;
    draw_bezier(0, 0, 0, 30, 30, 30, 30, 0, c.depth);
    EXPECT_EQ(lit_pixels(), expected);
  }
}

TEST_F(BezierTest, TheFinestCurveIsAnUnbrokenChainFromP0ToP3) {
  graphics_state.colour = 4;
  draw_bezier(10, 300, 60, 100, 300, 100, 400, 350, 0);
  const Pixels lit = lit_pixels();
  EXPECT_TRUE(lit.count({10, 300}));
  EXPECT_TRUE(lit.count({400, 350}));
  for (const auto& [x, y] : lit) {
    // Inside the control points' bounding box, and every pixel has a lit neighbour.
    EXPECT_TRUE(x >= 10 && x <= 400 && y >= 100 && y <= 350) << x << "," << y;
    bool neighbour = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) neighbour |= (dx || dy) && lit.count({x + dx, y + dy});
    EXPECT_TRUE(neighbour) << x << "," << y;
  }
  // Crossing row 102 and several banks on the way; the buffer version draws the same curve.
  graphics_state.buffer_width = 640;
  graphics_state.buffer_height = 480;
  std::vector<uint8_t> buffer(640 * 480, 0);
  buffer_draw_bezier(buffer.data(), 10, 300, 60, 100, 300, 100, 400, 350, 0);
  EXPECT_EQ(buffer_pixels(buffer, 640), lit);
}

}  // namespace
}  // namespace raster_test
