// The picture's place in the window: whole-multiple scaling with 4:3 kept, the stretched text
// modes, and the way back from a window point to a screen pixel.
#include <gtest/gtest.h>

#include "host/frontend/screen_placement.h"

namespace {

using host::Placement;
using host::PixelRect;

struct PlacementCase {
  const char* name;
  int screen_w, screen_h, area_w, area_h;
  PixelRect rect;
  bool whole_multiple;
};

const PlacementCase placement_cases[] = {
    {"ExactFit", 640, 480, 640, 480, {0, 0, 640, 480}, true},
    {"DoubleSize", 640, 480, 1280, 960, {0, 0, 1280, 960}, true},
    // A window a little larger than 2x keeps 2x and a black border around it.
    {"BorderAroundTwoTimes", 640, 480, 1400, 1000, {60, 20, 1280, 960}, true},
    // A wide fullscreen desktop: 2x fits 1080 lines, centred between side bars.
    {"WideDesktop", 640, 480, 1920, 1080, {320, 60, 1280, 960}, true},
    {"SmallModeScaledUp", 320, 240, 1280, 960, {0, 0, 1280, 960}, true},
    // Text mode's 720 x 400 fills the 4:3 picture, as a monitor stretches it.
    {"TextModeStretched", 720, 400, 1280, 960, {0, 0, 1280, 960}, false},
    {"Mode320x200Stretched", 320, 200, 640, 480, {0, 0, 640, 480}, false},
    // A window too small for 1:1 shrinks the picture, still 4:3.
    {"TooSmallShrinks", 640, 480, 400, 400, {0, 50, 400, 300}, false},
    {"TallWindow", 640, 480, 800, 2000, {80, 760, 640, 480}, true},
};

class PlaceScreen : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceScreen, RectangleAndSharpness) {
  const PlacementCase& c = GetParam();
  const Placement placement = host::place_screen(c.screen_w, c.screen_h, c.area_w, c.area_h);
  EXPECT_EQ(placement.rect, c.rect);
  EXPECT_EQ(placement.whole_multiple, c.whole_multiple);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlaceScreen, ::testing::ValuesIn(placement_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The sharp fit fills the height of a 1080-line desktop with every mode; the prescale is the
// nearest whole factor, so the smooth last step is small.
struct SharpCase {
  const char* name;
  int screen_w, screen_h, area_w, area_h;
  PixelRect rect;
  int prescale_x, prescale_y;
  bool whole_multiple;
};

const SharpCase sharp_cases[] = {
    {"FullHdFillsTheHeight", 640, 480, 1920, 1080, {240, 0, 1440, 1080}, 2, 2, false},
    {"ExactMultipleNeedsNoPrescale", 640, 480, 1280, 960, {0, 0, 1280, 960}, 1, 1, true},
    {"TextModeOnFullHd", 720, 400, 1920, 1080, {240, 0, 1440, 1080}, 2, 3, false},
    {"SmallerThanTheScreen", 640, 480, 400, 300, {0, 0, 400, 300}, 1, 1, false},
    {"FourKDesktop", 640, 480, 3840, 2160, {480, 0, 2880, 2160}, 5, 5, false},
};

class SharpFit : public ::testing::TestWithParam<SharpCase> {};

TEST_P(SharpFit, FillsTheHeightAfterAWholePrescale) {
  const SharpCase& c = GetParam();
  const Placement placement = host::place_screen(c.screen_w, c.screen_h, c.area_w, c.area_h, host::Fit::sharp);
  EXPECT_EQ(placement.rect, c.rect);
  EXPECT_EQ(placement.prescale_x, c.prescale_x);
  EXPECT_EQ(placement.prescale_y, c.prescale_y);
  EXPECT_EQ(placement.whole_multiple, c.whole_multiple);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SharpFit, ::testing::ValuesIn(sharp_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(PlaceScreenEdges, EmptyAreaOrScreenPlacesNothing) {
  EXPECT_EQ(host::place_screen(640, 480, 0, 480).rect, PixelRect{});
  EXPECT_EQ(host::place_screen(0, 0, 640, 480).rect, PixelRect{});
}

TEST(FittingScale, LargestWholeScaleOf640x480) {
  EXPECT_EQ(host::fitting_scale(1920, 1080 - 64), 2u);
  EXPECT_EQ(host::fitting_scale(2560, 1440), 3u);
  EXPECT_EQ(host::fitting_scale(1279, 2000), 1u);
  EXPECT_EQ(host::fitting_scale(100, 100), 1u);  // never below 1: the window manager shrinks it
}

TEST(ScreenPointAt, WindowPointsBecomeScreenPixelsHeldToTheEdges) {
  const Placement two_times = host::place_screen(640, 480, 1400, 1000);  // at (60, 20), 1280 x 960
  const struct {
    int area_x, area_y, x, y;
  } points[] = {
      {60, 20, 0, 0},        // the picture's corner
      {61, 21, 0, 0},        // still the first pixel at 2x
      {62, 22, 1, 1},
      {60 + 1279, 20 + 959, 639, 479},
      {0, 0, 0, 0},          // the border holds to the edge
      {1399, 999, 639, 479},
      {700, -5, 320, 0},
  };
  for (const auto& p : points) {
    EXPECT_EQ(host::screen_point_at(two_times, 640, 480, p.area_x, p.area_y), (host::ScreenPoint{p.x, p.y}))
        << p.area_x << "," << p.area_y;
  }
  // A stretched text screen maps by its own pixel size.
  const Placement text = host::place_screen(720, 400, 1280, 960);
  EXPECT_EQ(host::screen_point_at(text, 720, 400, 640, 480), (host::ScreenPoint{360, 200}));
}

}  // namespace
