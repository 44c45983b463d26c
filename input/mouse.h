// The mouse through the resident driver, with a software pointer drawn by the program.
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

constexpr uint8_t CURSOR_SHAPE_COUNT = 14;
extern const CursorShape cursor_shapes[CURSOR_SHAPE_COUNT];

struct MouseSensitivity {
  uint16_t horizontal;
  uint16_t vertical;
  uint16_t double_speed;
};

struct MouseState {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t buttons = 0;
  uint8_t initialised = 0;
  uint8_t visible = 0;
  uint8_t shape = 0;
  uint8_t background[256] = {};
  uint16_t event_state = 0;
  MouseSensitivity saved_sensitivity = {};
  pc::FarPointer saved_handler = {};
  uint16_t saved_event_mask = 0;
};
extern volatile MouseState mouse_state;

uint8_t mouse_init();
void mouse_shutdown();
void show_pointer();
void hide_pointer();
void set_pointer_shape(uint8_t shape);
uint16_t pointer_is_visible();
void set_pointer_position(uint16_t x, uint16_t y);
void set_pointer_range(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
void get_mouse_sensitivity(MouseSensitivity& sensitivity);
void set_mouse_sensitivity(MouseSensitivity sensitivity);
uint16_t poll_mouse_event();
void mouse_event_handler(const pc::Registers& regs);
void put_sprite(const uint8_t* image, int16_t x, int16_t y, uint16_t side);
void save_sprite_background(uint8_t* buffer, int16_t x, int16_t y, uint16_t side);
void restore_sprite_background(const uint8_t* buffer, int16_t x, int16_t y, uint16_t side);
