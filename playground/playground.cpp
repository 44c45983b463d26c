// The playground's frame: start-up as the demonstration's, the menu of pages, and the closing.
#include "playground/playground.h"

#include <algorithm>
#include <iterator>

#include "app/bulge.h"
#include "app/pcx_picture.h"
#include "app/run_frame.h"
#include "app/sky_picture.h"
#include "display/adapter.h"
#include "display/graphics_state.h"
#include "display/palette.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "playground/page_screen.h"
#include "playground/pages.h"
#include "text/file_font.h"
#include "text/font_registry.h"

PixelBuffer playground_picture = nullptr;
PcxHeader playground_picture_header = {};
Palette playground_picture_palette = {};

namespace {

constexpr int PLAYGROUND_COMPLETE = 0;
constexpr int PLAYGROUND_STOPPED = 1;
constexpr const char* PICTURE_FILE_NAME = "tafi3.pcx";

// Function keys F1..F6 (scan codes 59..64) open the pages.
constexpr uint8_t KEY_F1 = 59;

struct Page {
  const char* line;
  void (*run)();
};

// The position in this array decides the key: entry i is opened by scan code KEY_F1 + i, so 61
// (F3) runs entry 2, the curves. The menu and the accepted key range both follow the array's size,
// so a page added at the end needs no other change to be listed and opened.
const Page pages[] = {
    {"F1: Line editor  Korean (two-set layout) and English, and the bytes stored", run_editor_page},
    {"F2: Outlined text  draw_outlined_text and draw_shadow_text over the sky", run_outlined_text_page},
    {"F3: Bezier curves  drag the four control points with the left button", run_curves_page},
    {"F4: Bulges  the two bulge profiles follow the mouse over the picture", run_bulge_page},
    {"F5: Pointer shapes  the 14 shapes of the software pointer", run_pointer_page},
    {"F6: KS C 5601  draw_ksc_string with both ASCII fonts", run_ksc_page},
};

const char* const menu_help[] = {
    "The library's operations that the demonstration does not call, one page each.",
    "Every page shows its keys; Esc on a page comes back here.",
};

// The palette is written first because a page may have left another one. With two help lines
// draw_page returns 96, so the page lines start at row 112, 24 rows apart, the Esc line stands at
// 272 and the notes at 312 and 328.
void draw_menu() {
  write_palette(sky_palette);
  uint16_t y = draw_page("Loupe Playground", menu_help, static_cast<int>(std::size(menu_help)));
  y = static_cast<uint16_t>(y + 16);
  for (const Page& page : pages) {
    draw_help_line(32, y, page.line);
    y = static_cast<uint16_t>(y + 24);
  }
  y = static_cast<uint16_t>(y + 16);
  draw_help_line(32, y, "Esc: leave the playground");
  y = static_cast<uint16_t>(y + 40);
  draw_text(32, y, "On the line editor page: left Shift + Space switches Hangul and English,", DIM_COLOUR);
  draw_text(32, static_cast<uint16_t>(y + 16), "Backspace takes back a jamo, Enter stores the line, Esc abandons it.", DIM_COLOUR);
}

// Any result but 1 leaves the palette as it was. playground_main calls this before the first
// draw_menu, so read_palette runs before the sky palette is written.
void load_picture() {
  if (load_pcx_picture(&playground_picture, PICTURE_FILE_NAME, &playground_picture_header) == 1) {
    read_palette(playground_picture_palette);
  }
}

// The pointers are set to null once their blocks are given back, because reset_playground may run
// this again after playground_main has done so and must not free the same address twice.
void free_playground_buffers() {
  pc::mem_free(playground_picture);
  playground_picture = nullptr;
  pc::mem_free(screen_bulge_save);
  screen_bulge_save = nullptr;
  pc::mem_free(buffer_bulge_save);
  buffer_bulge_save = nullptr;
  free_bulge_canvases(screen_bulge_cache);
  free_bulge_canvases(buffer_bulge_cache);
  pc::mem_free(file_font_buffer);
  file_font_buffer = nullptr;
}

}  // namespace

int playground_main() {
  if (!start_display()) return PLAYGROUND_STOPPED;
  init_font_registry();
  load_file_font();
  load_picture();
  mouse_init();

  draw_menu();
  for (;;) {
    const uint8_t key = wait_for_key();
    if (key == KEY_ESCAPE) break;
    // With six pages this accepts 59..64; 65 is past the end. Other keys are dropped without
    // redrawing the menu.
    if (key >= KEY_F1 && key < KEY_F1 + std::size(pages)) {
      pages[key - KEY_F1].run();
      draw_menu();
    }
  }

  hide_pointer();
  set_mode(MODE_TEXT);
  shut_down();
  free_playground_buffers();
  return PLAYGROUND_COMPLETE;
}

void reset_playground() {
  free_playground_buffers();
  playground_picture_header = PcxHeader{};
  playground_picture_palette = Palette{};
  editor_line_record.count = 0;
  editor_line_record.dropped = 0;
  // record_editor_line copies just the line's own bytes, so without this clearing the tail of an
  // older, longer line would remain behind a new one.
  std::fill(std::begin(editor_line_record.lines), std::end(editor_line_record.lines), RecordedLine{});
}
