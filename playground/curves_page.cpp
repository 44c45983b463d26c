// The Bezier page: one cubic curve whose four control points the mouse drags, drawn from the
// subdivision depth chosen with the digit keys.
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "display/graphics_state.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "playground/page_screen.h"
#include "playground/pages.h"
#include "raster/frames.h"
#include "raster/lines_curves.h"

namespace {

// Runs an interactive loop around one page state: four control points, the index of the dragged
// one and the subdivision depth. Each pass reads a key and a mouse event, updates that state and
// repaints the whole canvas only if something changed; otherwise it idles. Picking uses the raw
// mouse position, while dragging uses one clamped to the canvas.
constexpr uint16_t CANVAS_X = 8;
constexpr uint16_t CANVAS_Y = 104;
constexpr uint16_t CANVAS_WIDTH = 624;
constexpr uint16_t CANVAS_HEIGHT = 368;
constexpr uint8_t CANVAS_COLOUR = 0;
constexpr uint8_t POLYGON_COLOUR = 8;
constexpr uint8_t CURVE_COLOUR = 14;
constexpr uint8_t POINT_COLOUR = 12;
constexpr uint8_t HELD_POINT_COLOUR = 10;
constexpr uint16_t POINT_HALF = 3;
// Reaches beyond the 7 x 7 mark, so a press slightly beside a point still takes it.
constexpr int PICK_DISTANCE = 10;
constexpr uint8_t DIGIT_1 = 2;  // scan codes of 1..5
constexpr uint8_t DIGIT_5 = 6;

struct Point {
  uint16_t x;
  uint16_t y;
};

struct CurvesPage {
  Point points[4] = {{90, 420}, {200, 140}, {450, 140}, {560, 420}};
  // An index into points, or -1 when none is held.
  int held = -1;  // the point being dragged
  uint8_t depth = 0;
};

// Repaints from back to front: canvas, control polygon, curve, marks, then text. The pointer is
// hidden for the duration and is showing again on return.
void draw_curve(const CurvesPage& page) {
  hide_pointer();
  fill_area(CANVAS_X, CANVAS_Y, CANVAS_WIDTH, CANVAS_HEIGHT, CANVAS_COLOUR);
  const Point* p = page.points;
  for (int i = 0; i < 3; ++i) draw_line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, POLYGON_COLOUR);
  // draw_bezier is passed no colour, so it is set in the shared graphics state and put back for
  // later drawing.
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = CURVE_COLOUR;
  draw_bezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, page.depth);
  graphics_state.colour = saved;
  for (int i = 0; i < 4; ++i) {
    fill_area(static_cast<uint16_t>(p[i].x - POINT_HALF), static_cast<uint16_t>(p[i].y - POINT_HALF),
              2 * POINT_HALF + 1, 2 * POINT_HALF + 1, i == page.held ? HELD_POINT_COLOUR : POINT_COLOUR);
  }
  char text[64];
  // Each depth step halves the pieces: depth 0 gives 16, depth 3 gives 2, and from 4 on there is
  // one.
  std::snprintf(text, sizeof text, "depth %u: %u line pieces  ", page.depth, page.depth >= 4 ? 1u : 16u >> page.depth);
  draw_text(CANVAS_X + 8, CANVAS_Y + 8, text, HELP_COLOUR);
  show_pointer();
}

// Control points stay far enough inside the canvas for their marks.
uint16_t clamp(uint16_t value, uint16_t low, uint16_t high) { return value < low ? low : value > high ? high : value; }

// Tests a square around each point, edges included. Where marks overlap, the lowest index wins,
// though the highest is drawn on top.
int point_under(const CurvesPage& page, uint16_t x, uint16_t y) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(page.points[i].x - x) <= PICK_DISTANCE && std::abs(page.points[i].y - y) <= PICK_DISTANCE) return i;
  }
  return -1;
}

}  // namespace

void run_curves_page() {
  const char* const help[] = {
      "Left button: drag one of the four control points",
      "1 .. 5: the depth to start subdividing from (16 line pieces down to one)",
      "Esc: back to the menu",
  };
  draw_page("Bezier curves", help, static_cast<int>(std::size(help)));
  CurvesPage page;
  set_pointer_shape(1);  // the cross-hair
  // The loop draws only after a change, so the first picture is made here.
  draw_curve(page);
  for (;;) {
    const uint8_t key = poll_key();
    if (key == KEY_ESCAPE) break;
    bool changed = false;
    if (key >= DIGIT_1 && key <= DIGIT_5) {
      // Scan codes of the digits are consecutive: key 3 has code 4 and gives depth 2, four pieces.
      page.depth = static_cast<uint8_t>(key - DIGIT_1);
      changed = true;
    }
    const uint16_t event = poll_mouse_event();
    // Leaves room for half a mark: x runs from 11 to 628, so the mark's last column is 631, the
    // canvas edge.
    const uint16_t x = clamp(mouse_state.x, CANVAS_X + POINT_HALF, CANVAS_X + CANVAS_WIDTH - 1 - POINT_HALF);
    const uint16_t y = clamp(mouse_state.y, CANVAS_Y + POINT_HALF, CANVAS_Y + CANVAS_HEIGHT - 1 - POINT_HALF);
    if (event == MOUSE_LEFT_PRESSED) {
      page.held = point_under(page, mouse_state.x, mouse_state.y);
      changed = page.held >= 0;
    } else if (event == MOUSE_LEFT_HELD && page.held >= 0) {
      Point& point = page.points[page.held];
      // Holding the button still causes no repaint.
      if (point.x != x || point.y != y) {
        point = {x, y};
        changed = true;
      }
    } else if (event == MOUSE_LEFT_RELEASED && page.held >= 0) {
      page.held = -1;
      changed = true;
    }
    if (changed) {
      draw_curve(page);
    } else {
      pc::idle();
    }
  }
  // draw_curve left the pointer showing, so it is hidden before the shape is changed back.
  hide_pointer();
  set_pointer_shape(0);
  wait_for_release(KEY_ESCAPE);
}
