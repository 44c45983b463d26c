// The exit confirmation dialog: a modal Yes/No box over the screen, textured with the sky
// picture, answered by the Y and N keys or by left clicks on its buttons.
#pragma once

#include <cstdint>

constexpr uint8_t DIALOG_NO = 0;
constexpr uint8_t DIALOG_YES = 1;
constexpr uint8_t DIALOG_NOT_SHOWN = 2;

// Below these sizes the texture rectangle lies inside the sky picture.
constexpr uint16_t DIALOG_WIDTH_LIMIT = 580;
constexpr uint16_t DIALOG_HEIGHT_LIMIT = 310;

constexpr uint16_t DIALOG_BUTTON_WIDTH = 68;
constexpr uint16_t DIALOG_BUTTON_HEIGHT = 36;
constexpr uint8_t DIALOG_BUTTON_THICKNESS = 2;

// A button's rectangle on the screen.
struct DialogButton {
  uint16_t x = 0;
  uint16_t y = 0;
};

// Where the Yes and No buttons of a dialog at (x, y) of size w x h lie: Yes centred 80 pixels
// left of the middle, 56 rows above the bottom edge; No 92 pixels right of Yes.
DialogButton yes_button(uint16_t x, uint16_t y, uint16_t w, uint16_t h);
DialogButton no_button(uint16_t x, uint16_t y, uint16_t w, uint16_t h);

// Shows the dialog with its message (the Johab text encoding) at (x, y), w x h pixels, waits for
// the answer and puts back everything it changed: the screen under it, the drawing colour, the
// buffer size, the baseline alignment and the pointer's visibility (the palette is the caller's).
// Returns DIALOG_YES, DIALOG_NO, or DIALOG_NOT_SHOWN (nothing drawn) when w >= 580, h >= 310 or
// memory for the saved screen or the copy of the text is lacking. The mouse answers only when the
// pointer is visible at the call.
uint8_t confirm_exit_dialog(uint16_t x, uint16_t y, uint16_t w, uint16_t h, const char* text);

// A key held on a button: sunken while the key with scan code `scan_code` is down, raised again
// once it is let go. The pointer is hidden around each drawing when `pointer_in_use`.
void animate_key_press(bool pointer_in_use, uint8_t scan_code, uint16_t x, uint16_t y, uint16_t width,
                       uint16_t height, uint8_t thickness);
// The left button held on a button: sunken until the left button is released, then raised. The
// caller decides by where the pointer is then whether the press counts.
void animate_mouse_press(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
