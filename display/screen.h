// Primitive operations on the banked screen and on memory images.
//
// The screen is reached through the 64 KB window at 0xA0000, one bank of video memory at a time.
// Rule of the bank: whenever interrupts are enabled, the adapter shows the bank recorded in
// graphics_state.current_bank (the mouse pointer's handler draws relying on it). The screen
// operations may be called with interrupts enabled or disabled; they leave the flag as they
// found it, except select_bank and put_pixel/get_pixel on a bank change, which enable interrupts
// after their short interrupts-off section. None clips: the caller keeps (x, y) on the screen;
// off the screen the window addresses video memory beyond it.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// Records the bank in current_bank and programs the adapter with bank_routine, in one
// interrupts-off section, also when the bank is already current. Interrupts are enabled after it.
void select_bank(uint8_t bank);
// Writes one screen pixel; selects the pixel's bank first (as select_bank) when it differs from
// current_bank.
void put_pixel(uint16_t x, uint16_t y, uint8_t colour);
// Returns the colour of one screen pixel, with the bank handling of put_pixel.
uint8_t get_pixel(uint16_t x, uint16_t y);
// Fills the rectangle with top-left pixel (x, y) with graphics_state.colour, one bank selection
// per bank boundary it meets; selects the first pixel's bank even when height is 0. current_bank
// is left at the last bank used.
void fill_screen_rect(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
// Fills all bank_count banks with the colour (the part of the last bank beyond the screen too).
// Runs with interrupts disabled and puts the recorded bank back before enabling them.
void clear_screen(uint8_t colour);
// Copies a contiguous image of screen_width x screen_height bytes to the whole screen, bank by
// bank, interrupts disabled until the recorded bank is back. Nothing with no graphics geometry.
void put_screen_image(const uint8_t* image);
// Sets screen_width, screen_height, buffer_width, buffer_height and bank_count from the mode
// geometry table (0 x 0 and no banks for a mode the table does not know). set_mode calls it.
void apply_mode_geometry(uint16_t mode);

// Stores the colour at (x, y) of a large image (rows of buffer_width bytes); outside
// buffer_width x buffer_height nothing is written (the bounds rule at PixelBuffer).
void buffer_put_pixel(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t colour);
// Sets the first buffer_width x buffer_height bytes of the image to the colour.
void clear_buffer(PixelBuffer buffer, uint8_t colour);
// Copies count bytes between two memory images (overlap allowed); nothing for a count of 0.
void copy_bytes(uint8_t* destination, const uint8_t* source, uint32_t count);
