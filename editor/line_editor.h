// The line editor: one line of mixed Korean and English text typed straight onto the graphics
// screen, composed from jamo on the two-set layout while Hangul input is on.
//
// Keys: left Shift + Space switches between Hangul and English input, Backspace takes back the
// last jamo (or the last stored character), Enter ends the line, Escape abandons it. ASCII
// characters are stored as single bytes, Hangul syllables as two-byte jamo-index codes (see
// jamo_rules.h), which draw_index_string draws.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// The largest maximum length the editor takes; a larger one counts as this.
constexpr uint8_t LINE_LENGTH_LIMIT = 252;
// A key taken just below the maximum length may store one syllable and begin another, which the
// end of the line stores too: the line can reach the maximum length + 3 bytes, and with its
// terminating zero the caller's buffer needs room for the maximum length + 4.
constexpr int LINE_BUFFER_SLACK = 4;

// Automaton states.
constexpr uint8_t LINE_STATE_ENGLISH = 0;         // English input: nothing is composed
constexpr uint8_t LINE_STATE_EMPTY = 1;           // Hangul input, no syllable under composition
constexpr uint8_t LINE_STATE_INITIAL = 2;         // an initial consonant alone
constexpr uint8_t LINE_STATE_VOWEL = 3;           // a simple vowel, with or without an initial
constexpr uint8_t LINE_STATE_COMPOUND_VOWEL = 4;  // or a simple vowel left by Backspace from 5
constexpr uint8_t LINE_STATE_FINAL = 5;           // vowel and one final consonant
constexpr uint8_t LINE_STATE_COMPOUND_FINAL = 6;  // vowel and a compound final

// The working state of one edit_line call. In states 2 to 6 the syllable under composition is on
// the screen at the pen and its cell is the top of the cell stack, but it is not yet stored:
// pen_x and length count stored characters only.
struct LineEditor {
  uint16_t pen_x = 0;
  uint8_t length = 0;
  uint8_t state = LINE_STATE_ENGLISH;
  uint8_t initial = 0;  // consonant index, 0 = none
  uint8_t vowel_1 = 0;  // vowel indices; vowel_2 completes a compound vowel
  uint8_t vowel_2 = 0;
  uint8_t final_1 = 0;  // consonant indices; final_2 completes a compound final
  uint8_t final_2 = 0;
  uint8_t cell_width = 0;   // the widest and tallest glyph cell of the current fonts
  uint8_t cell_height = 0;
  // The screen under every character of the line, in order, plus the syllable under
  // composition; entry 0 is never used, 1..cell_count are.
  PixelBuffer cells[256] = {};
  uint8_t cell_count = 0;
};

// Lets the user type a line at pen column x, line top row y, until Enter (the buffer holds the
// NUL-terminated line) or Escape (the buffer holds an empty string); the typed characters stay on
// the screen either way. max_length counts stored bytes (at most LINE_LENGTH_LIMIT); the buffer
// must hold max_length + LINE_BUFFER_SLACK bytes. A key whose character cell cannot be allocated
// is ignored. Shows the input-mode box while it runs and blinks the caret under the pen.
void edit_line(uint8_t* buffer, uint16_t x, uint16_t y, uint8_t max_length);

// The number of bytes of a line that edit_line stored, its terminating zero not counted. The
// second byte of a syllable is 0 when the syllable has no final and its vowel index is 0 or 8
// (a lone consonant, or ㅖ as in 예), so the line ends at the first zero byte that begins a
// character, not at the first zero byte: readers that stop at the first zero (strlen,
// draw_index_string) see such a line cut short after that syllable.
uint16_t stored_line_length(const uint8_t* line);
