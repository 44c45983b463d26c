// The mouse through the resident driver (INT 33h), with a software pointer drawn by the program.
//
// In the 256-colour modes the driver cannot draw on the banked screen, so its own cursor stays
// hidden and mouse_event_handler, called by the driver on every movement and left or right button
// change, records the position and buttons and moves a 16 x 16 pointer over the screen, saving
// and restoring the pixels under it. Driver coordinates are eight times the pixel coordinates.
#pragma once

#include <cstdint>

#include "platform/pc.h"

// A 16 x 16 pointer image with its hot spot; pixel value 0 is transparent.
struct CursorShape {
  uint8_t hot_column;
  uint8_t hot_row;
  uint8_t pixels[256];
};
static_assert(sizeof(CursorShape) == 258);

// The built-in shapes: 0 arrow, 1 cross-hair, 2 open hand, 3 pointing hand, 4 to 7 hourglass from
// full to empty, 8 figure facing left, 9 spray, 10 pencil, 11 pen over a rectangle, 12 many-
// coloured tool, 13 text I-beam.
constexpr uint8_t CURSOR_SHAPE_COUNT = 14;
extern const CursorShape cursor_shapes[CURSOR_SHAPE_COUNT];

// The driver's sensitivity in its own units.
struct MouseSensitivity {
  uint16_t horizontal;
  uint16_t vertical;
  uint16_t double_speed;
};

// Button mask bits as the driver reports them.
constexpr uint16_t MOUSE_LEFT = 0x01;
constexpr uint16_t MOUSE_RIGHT = 0x02;
constexpr uint16_t MOUSE_MIDDLE = 0x04;

// Results of poll_mouse_event.
constexpr uint16_t MOUSE_NOTHING = 0;
constexpr uint16_t MOUSE_LEFT_PRESSED = 1;
constexpr uint16_t MOUSE_RIGHT_PRESSED = 2;
constexpr uint16_t MOUSE_BOTH_PRESSED = 3;
constexpr uint16_t MOUSE_LEFT_HELD = 4;
constexpr uint16_t MOUSE_RIGHT_HELD = 5;
constexpr uint16_t MOUSE_BOTH_HELD = 6;
constexpr uint16_t MOUSE_LEFT_RELEASED = 7;
constexpr uint16_t MOUSE_RIGHT_RELEASED = 8;
constexpr uint16_t MOUSE_BOTH_RELEASED = 9;

// The position and the buttons are written by the event handler at interrupt time and polled by
// the main program: volatile, so that every poll reads them again.
struct MouseState {
  volatile uint16_t x = 0;        // pointer column in pixels
  volatile uint16_t y = 0;        // pointer row in pixels
  volatile uint16_t buttons = 0;  // button mask as the driver last reported it
  uint8_t initialised = 0;
  uint8_t visible = 0;
  uint8_t shape = 0;            // index into cursor_shapes
  uint8_t background[256] = {};  // the screen pixels under the pointer
  uint16_t event_state = 0;     // the state of poll_mouse_event
  MouseSensitivity saved_sensitivity = {};
  pc::FarPointer saved_handler = {};
  uint16_t saved_event_mask = 0;
};
// Written by the event handler at interrupt time; every field the main program polls is a single
// 16-bit access.
extern MouseState mouse_state;
// Puts mouse_state and the pointer's drawing state (a move noted for later included) back to
// their start values; the caller has shut the mouse down or powered the machine on afresh.
void reset_mouse();

// Takes the mouse over in a 256-colour mode: 1, or 0 without a driver or in a lower mode.
uint8_t mouse_init();
// Gives the driver back its previous event routine and sensitivity; nothing if not initialised.
void mouse_shutdown();
// Show and hide the pointer (they do not nest: one hide takes it away). Initialised, the software
// pointer is drawn or erased with interrupts disabled and the recorded bank put back; otherwise
// the driver's own cursor is shown or hidden (INT 33h 01h, 02h).
void show_pointer();
void hide_pointer();
// Another built-in shape (0..13; larger indices are ignored), redrawn at once if visible.
void set_pointer_shape(uint8_t shape);
// 1 while the pointer is shown, else 0.
uint16_t pointer_is_visible();
// Moves the pointer to the pixel (INT 33h 04h), hiding and showing it around the move if shown.
void set_pointer_position(uint16_t x, uint16_t y);
// Limits the pointer to the pixel rectangle (x0, y0)..(x1, y1) (INT 33h 07h, 08h).
void set_pointer_range(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
// Reads and sets the driver's sensitivity (INT 33h 1Bh, 1Ah).
void get_mouse_sensitivity(MouseSensitivity& sensitivity);
void set_mouse_sensitivity(MouseSensitivity sensitivity);
// Turns the button mask into press (1..3), hold (4..6) and release (7..9) events, 0 for none.
uint16_t poll_mouse_event();
// Called by the driver with AX event flags, BX buttons, CX and DX the position in driver units.
void mouse_event_handler(const pc::Registers& regs);

// The square of side x side pixels with its upper-left corner at (x, y); the parts off the screen
// are skipped, their image bytes passed over. Byte 0 is transparent. The three sprite routines go
// through put_pixel and get_pixel (the bank rule of display/screen.h).
void put_sprite(const uint8_t* image, int16_t x, int16_t y, uint16_t side);
// Reads the square's screen pixels into the buffer (side x side bytes); the bytes of pixels off
// the screen keep their contents.
void save_sprite_background(uint8_t* buffer, int16_t x, int16_t y, uint16_t side);
// Writes the buffer's bytes back to the square's pixels on the screen, 0 included.
void restore_sprite_background(const uint8_t* buffer, int16_t x, int16_t y, uint16_t side);
