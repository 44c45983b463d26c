// Plain and bevelled rectangular frames, the building blocks of dialog boxes and buttons.
// Every frame operation leaves graphics_state.colour as it found it.
#pragma once

#include <cstdint>

// A frame of the given thickness inside the rectangle, in graphics_state.colour.
void draw_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
// Fills the inside of such a frame with graphics_state.face_colour.
void fill_frame_face(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
// Bevelled frames in the four bevel colours: raised (lit from the top left) and sunken.
void draw_raised_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
void draw_sunken_frame(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t thickness);
