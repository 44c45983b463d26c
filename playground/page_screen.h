// What the playground's pages share: their colours, titles and key help, text in the two ASCII
// fonts, and waiting for keys.
#pragma once

#include <cstdint>

// Entries of the sky palette, which the playground shows outside the bulge page: the standard
// VGA colours below 32 and the sky's blues in 240..254.
constexpr uint8_t PAGE_BACKGROUND = 176;  // a dark navy
constexpr uint8_t TITLE_COLOUR = 14;      // yellow
constexpr uint8_t TEXT_COLOUR = 15;       // white
constexpr uint8_t HELP_COLOUR = 7;        // light grey
constexpr uint8_t KEY_COLOUR = 10;        // light green
constexpr uint8_t DIM_COLOUR = 8;         // dark grey

constexpr uint16_t PAGE_WIDTH = 640;
constexpr uint16_t PAGE_HEIGHT = 480;
constexpr uint16_t SMALL_LINE = 16;  // rows of a line in the built-in ASCII font

// The built-in 8 x 16 ASCII font, or the large font of "data.fnt" (16 x 32, capitals 32 x 32)
// when it was loaded.
void use_small_font();
void use_large_font();

// A rectangle in one colour; the current colour is left as it was.
void fill_area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t colour);
// An ASCII (or Johab) string in the given colour.
void draw_text(uint16_t x, uint16_t y, const char* text, uint8_t colour);
// A whole page: the background, the title in the large font with its shadow, and the help lines
// under it in the small font, the key names first in their own colour ("Esc: menu" shows Esc in
// KEY_COLOUR: the text up to the first ':' of each part separated by two spaces). Returns the
// first row below the help.
uint16_t draw_page(const char* title, const char* const* help_lines, int help_line_count);
// Draws one help line as draw_page does.
void draw_help_line(uint16_t x, uint16_t y, const char* line);

// The next key code that poll_key reports, waiting for it with interrupts let in.
uint8_t wait_for_key();
// Waits until the key of the code is up, so that a key that closed a page is not taken again by
// the menu when it repeats.
void wait_for_release(uint8_t key_code);
