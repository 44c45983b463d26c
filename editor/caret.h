// The line editor's caret: a bar two rows high under the pen position that blinks, changing
// between shown and hidden whenever more than 0.2 s have passed since its last change.
#pragma once

#include <cstdint>

constexpr uint16_t CARET_HEIGHT = 2;

struct CaretState {
  uint8_t hidden = 1;         // the caret is not on the screen
  uint8_t timer_started = 0;  // set by the first blink step, never cleared
  uint32_t last_change = 0;   // clock reading of the last change between shown and hidden
  uint32_t now = 0;           // clock reading of the current call
  uint16_t saved_x = 0;       // pen position and width with which it was last shown
  uint16_t saved_y = 0;
  uint16_t saved_width = 0;
  uint8_t background[512] = {};  // the two screen rows under it (at most 2 x 255 bytes)
};

// The one caret of the line editor.
extern CaretState caret_state;
// Puts caret_state back to its start values.
void reset_caret();

// Blink modes.
constexpr uint16_t CARET_HIDE = 0;
constexpr uint16_t CARET_BLINK = 1;

// With CARET_BLINK, one blink step for the pen at column x of the line whose top row is y: the
// caret changes when more than 0.2 s have passed since its last change (a shown caret is erased
// where it was drawn, a hidden one is shown at the pen). With CARET_HIDE it is taken off the
// screen at once. It is as wide as a Hangul glyph in Hangul input and as an ASCII glyph in English
// input, and lies directly below the tallest glyph cell of the current fonts.
void blink_caret(uint16_t mode, uint16_t x, uint16_t y);
