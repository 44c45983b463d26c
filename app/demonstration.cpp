// The demonstration: start-up in its fixed order, the lens animation loop and the closing.
#include "app/demonstration.h"

#include "app/convex_lens.h"
#include "app/exit_dialog.h"
#include "app/lens_motion.h"
#include "app/palette_fades.h"
#include "app/picture_check.h"
#include "app/run_frame.h"
#include "app/sky_picture.h"
#include "display/adapter.h"
#include "display/text_console.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/time_base.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"
#include "text/file_font.h"
#include "text/font_registry.h"
#include "text/strings.h"

PcxHeader picture_header = {};
Palette picture_palette = {};
uint32_t lens_frames_shown = 0;

void reset_demonstration() {
  picture_header = PcxHeader{};
  picture_palette = Palette{};
  lens_frames_shown = 0;
}

namespace {

constexpr uint8_t CAPTION_COLOUR = 192;
// "Loupe 렌즈 by the Loupe team": the Hangul word (lens) in Johab, as the string drawing reads it.
constexpr const char* AUTHOR_CAPTION = "Loupe \x9D\x45\xBB\x61 by the Loupe team";
constexpr uint16_t AUTHOR_CAPTION_X = 120;
constexpr uint16_t AUTHOR_CAPTION_Y = 710;
constexpr const char* EXIT_CAPTION = "To Exit, Press ESC key !";
constexpr uint16_t EXIT_CAPTION_X = 70;
constexpr uint16_t EXIT_CAPTION_Y = 750;

constexpr uint16_t DIALOG_X = 150;
constexpr uint16_t DIALOG_Y = 100;
constexpr uint16_t DIALOG_WIDTH = 340;
constexpr uint16_t DIALOG_HEIGHT = 200;

constexpr uint32_t LENS_SAVE_BYTES = uint32_t{LENS_SIZE} * LENS_SIZE;

constexpr std::size_t MESSAGE_BYTES = 81;  // one row of the text screen

// Ends the program at start-up with the display back in text mode, every service undone, the
// buffers freed, and the reason on the text screen.
bool stop_start_up(const char* reason) {
  set_mode(MODE_TEXT);
  shut_down();
  free_run_buffers();
  console_write_line(reason);
  return false;
}

// Loads the picture and checks that it covers the lens's area; on a fault fills `reason`.
bool load_picture(char* reason) {
  if (!load_pcx_picture(&picture, PICTURE_FILE, &picture_header)) {
    describe_unloadable_picture(PICTURE_FILE, reason, MESSAGE_BYTES);
    return false;
  }
  if (!picture_is_large_enough(picture_header)) {
    describe_small_picture(PICTURE_FILE, picture_header, reason, MESSAGE_BYTES);
    return false;
  }
  return true;
}

// Escape, or a release of the right button; the mouse is not polled once Escape was seen.
bool exit_requested() {
  if (poll_key() == KEY_ESCAPE) return true;
  return poll_mouse_event() == MOUSE_RIGHT_RELEASED;
}

// Asks for confirmation over the sky's colours; on No the picture's colours come back and the
// pointer goes away again. True for Yes (every non-zero answer, 2 included: a dialog that cannot
// be shown must not keep the user from leaving).
bool exit_confirmed() {
  show_pointer();
  write_palette(sky_palette);
  if (confirm_exit_dialog(DIALOG_X, DIALOG_Y, DIALOG_WIDTH, DIALOG_HEIGHT, EXIT_QUESTION) != 0) return true;
  hide_pointer();
  write_palette(picture_palette);
  return false;
}

void close_demonstration() {
  hide_pointer();
  write_palette(picture_palette);
  closing_transition();
}

}  // namespace

void address_picture(const PcxHeader& header) {
  graphics_state.buffer_width = static_cast<uint16_t>(header.xmax - header.xmin + 1);
  graphics_state.buffer_height = static_cast<uint16_t>(header.ymax - header.ymin + 1);
}

bool run_lens_frame() {
  LensMotion& m = lens_motion;
  tick_counter = 0;
  draw_convex_lens(picture, &lens_save_image, static_cast<uint16_t>(m.x), static_cast<uint16_t>(m.y), LENS_SIZE,
                   LENS_ZOOM);
  put_buffer_view(picture, 0, static_cast<uint16_t>(m.scroll), VIEW_SCREEN_X, VIEW_SCREEN_Y, VIEW_WIDTH,
                  VIEW_HEIGHT);
  ++lens_frames_shown;
  // The lens re-allocates the save image on its first call; without memory it drew nothing and
  // there is no block to put back.
  if (lens_save_image != nullptr) {
    buffer_put_rect(picture, lens_save_image, static_cast<uint16_t>(m.x), static_cast<uint16_t>(m.y), LENS_SIZE,
                    LENS_SIZE);
  }
  move_lens(m);
  if (exit_requested() && exit_confirmed()) return false;
  adapt_lens_speed(m, tick_counter);
  return true;
}

bool run_demonstration() {
  char reason[MESSAGE_BYTES] = {};

  init_font_registry();
  // Without "data.fnt" the built-in ASCII font stays current and the demonstration goes on.
  load_file_font();
  if (!load_picture(reason)) return stop_start_up(reason);
  read_palette(picture_palette);
  if (!set_mode(MODE_640X480)) {
    shut_down();
    free_run_buffers();
    return false;
  }
  mouse_init();
  address_picture(picture_header);

  set_black_palette();
  put_buffer_view(picture, 0, 0, VIEW_SCREEN_X, VIEW_SCREEN_Y, VIEW_WIDTH, VIEW_HEIGHT);
  fade_in_palette(picture_palette);

  graphics_state.colour = CAPTION_COLOUR;
  draw_johab_string_in_buffer(picture, AUTHOR_CAPTION_X, AUTHOR_CAPTION_Y, AUTHOR_CAPTION);
  draw_johab_string_in_buffer(picture, EXIT_CAPTION_X, EXIT_CAPTION_Y, EXIT_CAPTION);
  install_tick_counter();

  lens_save_image = static_cast<PixelBuffer>(pc::mem_alloc(LENS_SAVE_BYTES));
  if (lens_save_image == nullptr) return stop_start_up("No memory for the lens image (150 x 150 pixels)");

  lens_motion = LensMotion{};
  while (run_lens_frame()) {
  }
  close_demonstration();
  return true;
}
