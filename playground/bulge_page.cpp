// The bulge page: the picture with a bulge lens that follows the mouse, either profile of the
// two: the sine profile drawn on the screen, or the squared semicircle drawn into the picture.
#include <cstdio>

#include "app/bulge.h"
#include "display/graphics_state.h"
#include "display/palette.h"
#include "display/screen.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "playground/page_screen.h"
#include "playground/pages.h"
#include "raster/image_transfer.h"

PixelBuffer screen_bulge_save = nullptr;
PixelBuffer buffer_bulge_save = nullptr;

namespace {

constexpr uint16_t STRIP_HEIGHT = 40;  // the help above the view
constexpr uint16_t VIEW_HEIGHT = PAGE_HEIGHT - STRIP_HEIGHT;
constexpr uint16_t SMALLEST_SIZE = 60;
constexpr uint16_t LARGEST_SIZE = 200;
constexpr uint16_t SIZE_STEP = 20;
constexpr float SMALLEST_ZOOM = 1.25f;
constexpr float LARGEST_ZOOM = 3.0f;
constexpr float ZOOM_STEP = 0.25f;
constexpr uint16_t SCROLL_STEP = 40;

constexpr uint8_t KEY_MINUS = 12, KEY_EQUALS = 13, KEY_LEFT_BRACKET = 26, KEY_RIGHT_BRACKET = 27;
constexpr uint8_t KEY_SPACE_BAR = 57, KEY_UP = 72, KEY_PAD_MINUS = 74, KEY_PAD_PLUS = 78, KEY_DOWN = 80;

enum class Profile : uint8_t { sine_on_screen, semicircle_in_picture };

struct BulgePage {
  Profile profile = Profile::sine_on_screen;
  uint16_t size = 120;
  float zoom = 1.5f;
  uint16_t scroll = 0;  // the first picture row in the view
  // Where the bulge was last drawn on the screen, and its size then.
  bool drawn = false;
  uint16_t x = 0, y = 0, drawn_size = 0;
  uint8_t text_colour = 15, help_colour = 7, strip_colour = 0;
};

// The entry of the palette nearest to a colour, so the help reads in the picture's colours.
uint8_t nearest_entry(const Palette& palette, int red, int green, int blue) {
  int best = 0;
  int best_distance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = palette.bytes[3 * i] - red, dg = palette.bytes[3 * i + 1] - green, db = palette.bytes[3 * i + 2] - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

uint16_t picture_rows() { return graphics_state.buffer_height; }
uint16_t largest_scroll() {
  return picture_rows() > VIEW_HEIGHT ? static_cast<uint16_t>(picture_rows() - VIEW_HEIGHT) : 0;
}

void draw_strip(const BulgePage& page) {
  fill_area(0, 0, PAGE_WIDTH, STRIP_HEIGHT, page.strip_colour);
  char text[100];
  std::snprintf(text, sizeof text, "%s  size %u  zoom %.2f  picture rows %u-%u",
                page.profile == Profile::sine_on_screen ? "Sine profile, on the screen"
                                                        : "Squared semicircle, in the picture",
                page.size, static_cast<double>(page.zoom), page.scroll, page.scroll + VIEW_HEIGHT - 1);
  draw_text(8, 2, text, page.text_colour);
  draw_text(8, 20, "Mouse: move  Space, left button: profile  - +: size  [ ]: zoom  Up Down  Esc", page.help_colour);
}

void show_view(const BulgePage& page) {
  put_buffer_view(playground_picture, 0, page.scroll, 0, STRIP_HEIGHT, PAGE_WIDTH, VIEW_HEIGHT);
}

// The bulge square centred on the mouse, kept inside the view.
void square_at_mouse(const BulgePage& page, uint16_t& x, uint16_t& y) {
  const int half = page.size / 2;
  int sx = mouse_state.x - half;
  int sy = mouse_state.y - half;
  if (sx < 0) sx = 0;
  if (sx > PAGE_WIDTH - page.size) sx = PAGE_WIDTH - page.size;
  if (sy < STRIP_HEIGHT) sy = STRIP_HEIGHT;
  if (sy > PAGE_HEIGHT - page.size) sy = PAGE_HEIGHT - page.size;
  x = static_cast<uint16_t>(sx);
  y = static_cast<uint16_t>(sy);
}

// Puts the picture back where the bulge was, then draws it at (x, y) on the screen.
void draw_bulge(BulgePage& page, uint16_t x, uint16_t y) {
  const uint16_t picture_y = static_cast<uint16_t>(y - STRIP_HEIGHT + page.scroll);
  if (page.drawn) {
    put_buffer_view(playground_picture, page.x, static_cast<uint16_t>(page.y - STRIP_HEIGHT + page.scroll), page.x,
                    page.y, page.drawn_size, page.drawn_size);
  }
  if (page.profile == Profile::sine_on_screen) {
    draw_bulge_on_screen(&screen_bulge_save, x, y, page.size, page.zoom);
  } else {
    // Drawn into the picture, shown, and the picture's own block put back.
    draw_bulge_in_buffer(playground_picture, &buffer_bulge_save, x, picture_y, page.size, page.zoom);
    put_buffer_view(playground_picture, x, picture_y, x, y, page.size, page.size);
    // Unless the routine could not allocate its images and drew nothing.
    if (buffer_bulge_save != nullptr && buffer_bulge_cache.size == page.size && buffer_bulge_cache.zoom == page.zoom) {
      buffer_put_rect(playground_picture, buffer_bulge_save, x, picture_y, page.size, page.size);
    }
  }
  page.drawn = true;
  page.x = x;
  page.y = y;
  page.drawn_size = page.size;
}

// Applies a key; returns whether the whole view must be drawn again.
bool apply_key(BulgePage& page, uint8_t key) {
  switch (key) {
    case KEY_SPACE_BAR:
      page.profile = page.profile == Profile::sine_on_screen ? Profile::semicircle_in_picture : Profile::sine_on_screen;
      return true;
    case KEY_MINUS:
    case KEY_PAD_MINUS:
      if (page.size > SMALLEST_SIZE) page.size = static_cast<uint16_t>(page.size - SIZE_STEP);
      return true;
    case KEY_EQUALS:
    case KEY_PAD_PLUS:
      if (page.size < LARGEST_SIZE) page.size = static_cast<uint16_t>(page.size + SIZE_STEP);
      return true;
    case KEY_LEFT_BRACKET:
      if (page.zoom > SMALLEST_ZOOM) page.zoom -= ZOOM_STEP;
      return true;
    case KEY_RIGHT_BRACKET:
      if (page.zoom < LARGEST_ZOOM) page.zoom += ZOOM_STEP;
      return true;
    case KEY_UP:
      page.scroll = page.scroll > SCROLL_STEP ? static_cast<uint16_t>(page.scroll - SCROLL_STEP) : 0;
      return true;
    case KEY_DOWN:
      page.scroll = static_cast<uint16_t>(page.scroll + SCROLL_STEP);
      if (page.scroll > largest_scroll()) page.scroll = largest_scroll();
      return true;
    default:
      return false;
  }
}

void show_missing_picture() {
  const char* const help[] = {"Esc: back to the menu"};
  const uint16_t y = draw_page("Bulges", help, 1);
  draw_text(16, y, "The picture tafi3.pcx was not found in the data directory.", TEXT_COLOUR);
  while (wait_for_key() != KEY_ESCAPE) {
  }
}

}  // namespace

void run_bulge_page() {
  if (playground_picture == nullptr || playground_picture_header.xmax + 1u - playground_picture_header.xmin < PAGE_WIDTH) {
    show_missing_picture();
    wait_for_release(KEY_ESCAPE);
    return;
  }
  graphics_state.buffer_width = static_cast<uint16_t>(playground_picture_header.xmax - playground_picture_header.xmin + 1);
  graphics_state.buffer_height = static_cast<uint16_t>(playground_picture_header.ymax - playground_picture_header.ymin + 1);
  write_palette(playground_picture_palette);
  BulgePage page;
  page.strip_colour = nearest_entry(playground_picture_palette, 0, 0, 0);
  page.text_colour = nearest_entry(playground_picture_palette, 63, 63, 63);
  page.help_colour = nearest_entry(playground_picture_palette, 63, 63, 21);

  bool redraw_all = true;
  uint16_t mouse_x = 0xFFFF, mouse_y = 0xFFFF;
  for (;;) {
    const uint8_t key = poll_key();
    if (key == KEY_ESCAPE) break;
    if (apply_key(page, key)) redraw_all = true;
    if (poll_mouse_event() == MOUSE_LEFT_PRESSED) redraw_all = apply_key(page, KEY_SPACE_BAR);
    if (redraw_all) {
      draw_strip(page);
      show_view(page);
      page.drawn = false;
    }
    if (redraw_all || mouse_state.x != mouse_x || mouse_state.y != mouse_y) {
      mouse_x = mouse_state.x;
      mouse_y = mouse_state.y;
      uint16_t x = 0, y = 0;
      square_at_mouse(page, x, y);
      draw_bulge(page, x, y);
      redraw_all = false;
    } else {
      pc::idle();
    }
  }
  wait_for_release(KEY_ESCAPE);
}
