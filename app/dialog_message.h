// The exit dialog's message: word-wrapped lines, each centred in the text area and drawn with a
// shadow, measured by the advance rule of the current fonts.
#pragma once

#include <cstdint>

// Where the line that begins at some byte of the message ends, and where the next one begins.
struct MessageLine {
  uint16_t length = 0;  // bytes of the line that are drawn
  uint16_t width = 0;   // its break width: the advance sum up to the break, a trailing space included
  uint16_t height = 0;  // the tallest kind of character scanned for it
  uint16_t next = 0;    // bytes from the line's start to the next line's first byte
  bool last = false;    // the line takes the rest of the message
};

// Lays out the line that begins at `text`, for a text area `area_width` pixels wide. The line
// ends at the last space (or the end) whose break width fits the area; a word too wide for the
// area by itself is broken between characters, keeping at least one character on the line.
MessageLine next_message_line(const char* text, uint16_t area_width);

// Draws the message line by line from `top` down, each line centred in the area that begins at
// column `left`, with draw_shadow_text in the current colour. The message is the caller's copy:
// the byte after each line is made the terminator while the line is drawn.
void draw_dialog_message(char* text, uint16_t left, uint16_t top, uint16_t area_width);
