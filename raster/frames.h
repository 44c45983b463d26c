// Plain and bevelled rectangular frames, the building blocks of dialog boxes and buttons.
// Every frame operation leaves graphics_state.colour as it found it. They draw on the screen with
// fill_screen_rect (the bank rule of display/screen.h; no clipping: the caller keeps the
// rectangle on the screen).
#pragma once

#include <cstdint>

// A frame of the given thickness inside the rectangle, in graphics_state.colour.
void draw_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
// Fills the inside of such a frame with graphics_state.face_colour.
void fill_frame_face(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
// A bevelled frame in the four bevel colours of graphics_state, lit from the top left.
void draw_raised_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
// The same with the bevel colours the other way round, so that it looks pressed in.
void draw_sunken_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
