// The pointer page: the 14 built-in pointer shapes, enlarged, which the pointer takes on as it
// moves over them.
#include <cstdio>
#include <iterator>

#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "playground/page_screen.h"
#include "playground/pages.h"
#include "raster/frames.h"

namespace {

// Two rows of seven cells: the last cell of a row ends at 26 + 6 * 84 + 78 = 608 and the lower row
// at 120 + 150 + 140 = 410, inside the 640 x 480 page.
constexpr uint16_t GRID_X = 26;
constexpr uint16_t GRID_Y = 120;
constexpr uint16_t CELL_WIDTH = 84;
constexpr uint16_t CELL_HEIGHT = 150;
constexpr int COLUMNS = 7;
constexpr uint16_t ENLARGEMENT = 3;
constexpr uint8_t CELL_BACKGROUND = 0;
constexpr uint8_t HOT_SPOT_COLOUR = 12;
constexpr uint8_t SPACE_KEY = 57;

const char* const shape_names[CURSOR_SHAPE_COUNT] = {
    "arrow",     "crosshair", "open hand", "pointing", "hourglass", "hourglass", "hourglass",
    "hourglass", "figure",    "spray",     "pencil",   "pen+rect",  "colours",   "I-beam",
};

// Shape 9 falls in column 2 of row 1, so its cell starts at x 26 + 168 = 194 and y 120 + 150 =
// 270.
uint16_t cell_x(int shape) { return static_cast<uint16_t>(GRID_X + (shape % COLUMNS) * CELL_WIDTH); }
uint16_t cell_y(int shape) { return static_cast<uint16_t>(GRID_Y + (shape / COLUMNS) * CELL_HEIGHT); }

// One cell: the shape three times its size on black, its hot spot marked below it, its number
// and name.
void draw_cell(int shape, bool current) {
  const uint16_t x = cell_x(shape);
  const uint16_t y = cell_y(shape);
  fill_area(x, y, CELL_WIDTH - 6, CELL_HEIGHT - 10, current ? DIM_COLOUR : PAGE_BACKGROUND);
  draw_raised_frame(x, y, CELL_WIDTH - 6, CELL_HEIGHT - 10, 2);
  // Centres the 48-pixel image in the 78-pixel cell: (78 - 48) / 2 = 15.
  const uint16_t image_x = static_cast<uint16_t>(x + 15);
  const uint16_t image_y = static_cast<uint16_t>(y + 12);
  fill_area(image_x, image_y, 16 * ENLARGEMENT, 16 * ENLARGEMENT, CELL_BACKGROUND);
  const CursorShape& cursor = cursor_shapes[shape];
  for (uint16_t row = 0; row < 16; ++row) {
    for (uint16_t column = 0; column < 16; ++column) {
      // Pixels are stored row by row, 16 to a row. Zero is skipped, leaving the black square
      // visible there.
      const uint8_t colour = cursor.pixels[row * 16 + column];
      if (colour == 0) continue;
      fill_area(static_cast<uint16_t>(image_x + column * ENLARGEMENT), static_cast<uint16_t>(image_y + row * ENLARGEMENT),
                ENLARGEMENT, ENLARGEMENT, colour);
    }
  }
  // The hot spot: a mark under its column and beside its row.
  fill_area(static_cast<uint16_t>(image_x + cursor.hot_column * ENLARGEMENT), static_cast<uint16_t>(image_y + 16 * ENLARGEMENT + 2),
            ENLARGEMENT, 3, HOT_SPOT_COLOUR);
  fill_area(static_cast<uint16_t>(image_x - 5), static_cast<uint16_t>(image_y + cursor.hot_row * ENLARGEMENT), 3,
            ENLARGEMENT, HOT_SPOT_COLOUR);
  char number[8];
  std::snprintf(number, sizeof number, "%d", shape);
  draw_text(static_cast<uint16_t>(x + 4), static_cast<uint16_t>(y + 80), number, TITLE_COLOUR);
  draw_text(static_cast<uint16_t>(x + 4), static_cast<uint16_t>(y + 100), shape_names[shape], TEXT_COLOUR);
}

// The bounds leave out the gaps between cells, 6 columns and 10 rows, where the result is -1 and
// run_pointer_page keeps the current shape. Cell 0 covers x 26..103 and cell 1 starts at 110.
int shape_under(uint16_t x, uint16_t y) {
  for (int shape = 0; shape < CURSOR_SHAPE_COUNT; ++shape) {
    if (x >= cell_x(shape) && x < cell_x(shape) + CELL_WIDTH - 6 && y >= cell_y(shape) &&
        y < cell_y(shape) + CELL_HEIGHT - 10) {
      return shape;
    }
  }
  return -1;
}

// Returns whether the shape changed.
bool take_shape(int& current, int shape) {
  // run_pointer_page asks again and again while the pointer rests on a cell; without this return
  // the cell would be redrawn continually and the loop would not idle.
  if (shape == current) return false;
  // The pointer is taken off the screen before the cells under it are painted, and comes back in
  // its new shape afterwards.
  hide_pointer();
  draw_cell(current, false);
  draw_cell(shape, true);
  current = shape;
  set_pointer_shape(static_cast<uint8_t>(shape));
  show_pointer();
  return true;
}

}  // namespace

void run_pointer_page() {
  const char* const help[] = {
      "Mouse: over a shape, the pointer takes it on (its hot spot marked in red)",
      "Space: the next shape  Esc: back to the menu",
  };
  draw_page("Pointer shapes", help, static_cast<int>(std::size(help)));
  int current = mouse_state.shape;
  for (int shape = 0; shape < CURSOR_SHAPE_COUNT; ++shape) draw_cell(shape, shape == current);
  show_pointer();
  for (;;) {
    const uint8_t key = poll_key();
    if (key == KEY_ESCAPE) break;
    bool changed = false;
    if (key == SPACE_KEY) {
      changed = take_shape(current, (current + 1) % CURSOR_SHAPE_COUNT);
    } else if (const int under = shape_under(mouse_state.x, mouse_state.y); under >= 0) {
      changed = take_shape(current, under);
    }
    // Idles when nothing changed; after a change the next key poll follows at once.
    if (!changed) pc::idle();
  }
  hide_pointer();
  // Back to shape 0, the arrow, while hidden, so that the last shape picked is not carried out of
  // this page.
  set_pointer_shape(0);
  wait_for_release(KEY_ESCAPE);
}
