// The exit dialog: save the screen, draw the box, wait for Y, N or a click on a button, put the
// screen back.
#include "app/exit_dialog.h"

#include <cstring>

#include "app/dialog_message.h"
#include "app/sky_picture.h"
#include "display/graphics_state.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "raster/frames.h"
#include "raster/image_transfer.h"
#include "text/current_fonts.h"
#include "text/font_registry.h"
#include "text/text_effects.h"

namespace {

// Thickness of the dialog's raised frame, and also the inset of what lies inside it: a 340 x 200
// dialog keeps 334 x 194 for the sky texture.
constexpr uint8_t BORDER = 3;
constexpr uint16_t TEXTURE_X = 60;  // the part of the sky the dialog shows
constexpr uint16_t TEXTURE_Y = 170;
constexpr uint16_t MESSAGE_TOP = 19;  // below the dialog's top edge
constexpr uint8_t MESSAGE_COLOUR = 11;
constexpr uint8_t LABEL_INITIAL_COLOUR = 20;
constexpr uint8_t LABEL_REST_COLOUR = 11;

// Narrows a signed result to a 16-bit screen coordinate. The value wraps modulo 65536, so -10
// becomes 65526 and is not clamped to 0.
uint16_t at(int32_t value) { return static_cast<uint16_t>(value); }

// Tests the pointer's position at the moment of the call, so two calls around a press can differ.
// The right and bottom edges are exclusive.
bool pointer_on(const DialogButton& button) {
  const uint16_t px = mouse_state.x;
  const uint16_t py = mouse_state.y;
  return button.x <= px && px < button.x + DIALOG_BUTTON_WIDTH && button.y <= py &&
         py < button.y + DIALOG_BUTTON_HEIGHT;
}

// A label: its capital initial in colour 20, the rest in colour 11 one capital width further.
// `rest_glyphs` is how many ASCII glyphs follow the initial, for the centring.
void draw_label(const DialogButton& button, const char* initial, const char* rest, int32_t rest_glyphs) {
  const CurrentFonts& f = current_fonts;
  // With a capital 10 wide and other glyphs 8 wide, "Yes" measures 10 + 2 x 8 = 26.
  const int32_t label_width = f.ascii_capital_width + rest_glyphs * f.ascii_glyph_width;
  // Signed, so a label wider than its button starts to the left of it instead of at a huge offset.
  const int32_t x = button.x + ((DIALOG_BUTTON_WIDTH - label_width) >> 1);
  const int32_t y = button.y + ((DIALOG_BUTTON_HEIGHT - f.ascii_capital_height) >> 1) - 3;
  graphics_state.colour = LABEL_INITIAL_COLOUR;
  draw_shadow_text(at(x), at(y), initial);
  graphics_state.colour = LABEL_REST_COLOUR;
  draw_shadow_text(at(x + f.ascii_capital_width), at(y), rest);
}

void draw_button(const DialogButton& button) {
  draw_raised_frame(button.x, button.y, DIALOG_BUTTON_WIDTH, DIALOG_BUTTON_HEIGHT, DIALOG_BUTTON_THICKNESS);
}

// Everything the dialog shows, drawn with the pointer hidden.
void draw_dialog(uint16_t x, uint16_t y, uint16_t w, uint16_t h, char* message) {
  // The view is cut from the sky picture, so the buffer size must be the sky's during the copy.
  // The animation loop sets its own size only once at start-up and relies on finding it again
  // after a No.
  const uint16_t kept_width = graphics_state.buffer_width;
  const uint16_t kept_height = graphics_state.buffer_height;
  graphics_state.buffer_width = SKY_PICTURE_WIDTH;
  graphics_state.buffer_height = SKY_PICTURE_HEIGHT;
  put_buffer_view(sky_picture, TEXTURE_X, TEXTURE_Y, at(x + BORDER), at(y + BORDER), at(w - 2 * BORDER),
                  at(h - 2 * BORDER));
  graphics_state.buffer_width = kept_width;
  graphics_state.buffer_height = kept_height;

  draw_raised_frame(x, y, w, h, BORDER);
  graphics_state.colour = MESSAGE_COLOUR;
  draw_dialog_message(message, at(x + BORDER), at(y + MESSAGE_TOP), at(w - 2 * BORDER));

  const DialogButton yes = yes_button(x, y, w, h);
  const DialogButton no = no_button(x, y, w, h);
  draw_button(yes);
  draw_button(no);
  draw_label(yes, "Y", "es", 2);
  draw_label(no, "N", "o", 1);
}

// Waits for Y, N, or a left click that is pressed and released on one button. Escape and every
// other key or mouse event are ignored.
uint8_t wait_for_answer(bool pointer_in_use, const DialogButton& yes, const DialogButton& no) {
  for (;;) {
    // Key and mouse are both polled on each turn before either is looked at, so a mouse event that
    // arrives together with Y or N is dropped.
    const uint8_t key = poll_key();
    const uint16_t event = poll_mouse_event();
    if (key == KEY_Y) {
      animate_key_press(pointer_in_use, KEY_Y, yes.x, yes.y, DIALOG_BUTTON_WIDTH, DIALOG_BUTTON_HEIGHT,
                        DIALOG_BUTTON_THICKNESS);
      return DIALOG_YES;
    }
    if (key == KEY_N) {
      animate_key_press(pointer_in_use, KEY_N, no.x, no.y, DIALOG_BUTTON_WIDTH, DIALOG_BUTTON_HEIGHT,
                        DIALOG_BUTTON_THICKNESS);
      return DIALOG_NO;
    }
    if (pointer_in_use && event == MOUSE_LEFT_PRESSED) {
      if (pointer_on(yes)) {
        animate_mouse_press(yes.x, yes.y, DIALOG_BUTTON_WIDTH, DIALOG_BUTTON_HEIGHT, DIALOG_BUTTON_THICKNESS);
        // The press animation returns only after the left button is released, so this second test
        // sees the release position. Dragging off the button cancels the click and the wait goes
        // on.
        if (pointer_on(yes)) return DIALOG_YES;
      } else if (pointer_on(no)) {
        animate_mouse_press(no.x, no.y, DIALOG_BUTTON_WIDTH, DIALOG_BUTTON_HEIGHT, DIALOG_BUTTON_THICKNESS);
        if (pointer_on(no)) return DIALOG_NO;
      }
    }
    pc::idle();
  }
}

}  // namespace

// For the 340 x 200 dialog at (150, 100): x = 150 + (180 >> 1) = 240, y = 100 + 200 - 56 = 244.
// The No button then starts at column 332.
DialogButton yes_button(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  // Signed: below a width of 160 the buttons reach past the dialog's left edge.
  return {at(x + ((int32_t{w} - 160) >> 1)), at(y + h - 56)};
}

DialogButton no_button(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  const DialogButton yes = yes_button(x, y, w, h);
  return {at(yes.x + 92), yes.y};
}

// Shows the button sunken until the key's entry in key_state_table returns to 0, then raises it.
// The pointer is hidden only around the two drawings and stays visible during the wait.
void animate_key_press(bool pointer_in_use, uint8_t scan_code, uint16_t x, uint16_t y, uint16_t width,
                       uint16_t height, uint8_t thickness) {
  if (pointer_in_use) hide_pointer();
  draw_sunken_frame(x, y, width, height, thickness);
  if (pointer_in_use) show_pointer();
  while (key_state_table[scan_code] != 0) pc::idle();
  if (pointer_in_use) hide_pointer();
  draw_raised_frame(x, y, width, height, thickness);
  if (pointer_in_use) show_pointer();
}

// Hides and shows the pointer unconditionally, so it is for use only while the pointer is visible.
// Mouse events other than the left release are consumed and lost during the wait.
void animate_mouse_press(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness) {
  hide_pointer();
  draw_sunken_frame(x, y, width, height, thickness);
  show_pointer();
  while (poll_mouse_event() != MOUSE_LEFT_RELEASED) pc::idle();
  hide_pointer();
  draw_raised_frame(x, y, width, height, thickness);
  show_pointer();
}

uint8_t confirm_exit_dialog(uint16_t x, uint16_t y, uint16_t w, uint16_t h, const char* text) {
  const bool pointer_in_use = pointer_is_visible() != 0;
  const uint8_t kept_align = get_baseline_align();
  // Nothing has been changed or allocated yet, so this return has nothing to undo.
  if (w >= DIALOG_WIDTH_LIMIT || h >= DIALOG_HEIGHT_LIMIT) return DIALOG_NOT_SHOWN;

  // Widened before multiplying: 340 x 200 = 68000 bytes does not fit 16 bits.
  auto* saved_screen = static_cast<PixelBuffer>(pc::mem_alloc(uint32_t{w} * h));
  if (saved_screen == nullptr) return DIALOG_NOT_SHOWN;
  const std::size_t text_bytes = std::strlen(text) + 1;
  // The line drawing writes temporary terminators into the message, and the caller may pass a
  // string constant, so it needs a writable copy.
  auto* message = static_cast<char*>(pc::mem_alloc(text_bytes));
  if (message == nullptr) {
    pc::mem_free(saved_screen);
    return DIALOG_NOT_SHOWN;
  }
  std::memcpy(message, text, text_bytes);

  // The pointer must be off before the block is saved, or its image would be saved too and come
  // back with the block at the end.
  if (pointer_in_use) hide_pointer();
  get_screen_rect(saved_screen, x, y, w, h);
  const uint8_t kept_colour = graphics_state.colour;
  draw_dialog(x, y, w, h, message);
  if (pointer_in_use) show_pointer();

  // The button places are computed again from the same rectangle as in draw_dialog, so the
  // clickable areas match the drawn ones.
  const uint8_t answer = wait_for_answer(pointer_in_use, yes_button(x, y, w, h), no_button(x, y, w, h));

  graphics_state.colour = kept_colour;
  if (kept_align) {
    set_baseline_align();
  } else {
    clear_baseline_align();
  }
  if (pointer_in_use) hide_pointer();
  put_screen_rect(saved_screen, x, y, w, h);
  if (pointer_in_use) show_pointer();
  pc::mem_free(saved_screen);
  pc::mem_free(message);
  return answer;
}
