// Primitive operations on the banked screen and on memory images.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

void select_bank(uint8_t bank);
void put_pixel(uint16_t x, uint16_t y, uint8_t colour);
uint8_t get_pixel(uint16_t x, uint16_t y);
void fill_screen_rect(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
void clear_screen(uint8_t colour);
void put_screen_image(const uint8_t* image);
void apply_mode_geometry(uint16_t mode);

void buffer_put_pixel(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t colour);
void clear_buffer(PixelBuffer buffer, uint8_t colour);
void copy_bytes(uint8_t* destination, const uint8_t* source, uint32_t count);
