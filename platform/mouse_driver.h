// The resident mouse driver behind INT 33h and the mouse that feeds it (mouse_driver.cpp).
//
// Only platform/ includes this.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/pc.h"

namespace pc::dev {

constexpr uint16_t NORMAL_SENSITIVITY = 50;  // the speed at which one mickey is one pixel
constexpr uint16_t DEFAULT_DOUBLE_SPEED = 50;

// One report of the mouse, which becomes one mouse interrupt.
struct MousePacket {
  enum class Kind : uint8_t { motion, place, buttons } kind;
  int a = 0, b = 0;  // mickeys, pixels, or the button mask
  bool operator==(const MousePacket&) const = default;
};

// Part of the machine record (machine_state.h).
struct MouseDriver {
  int x = 0, y = 0;  // driver units
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  uint8_t buttons = 0;
  int cursor_level = -1;  // the driver's cursor is shown at 0
  FarPointer routine;
  uint16_t event_mask = 0;
  uint16_t horizontal_speed = NORMAL_SENSITIVITY;
  uint16_t vertical_speed = NORMAL_SENSITIVITY;
  uint16_t double_speed = DEFAULT_DOUBLE_SPEED;
  int carry_x = 0, carry_y = 0;  // fractions of a unit left over by the sensitivity scaling
  uint16_t mickeys_x = 0, mickeys_y = 0;
  std::deque<MousePacket> packets;
  bool operator==(const MouseDriver&) const = default;
};
extern MouseDriver& mouse_driver;
// Power-on: the driver's reset for the mode in force.
void start_mouse();
void mouse_int33(Registers& regs, SegmentRegisters* sregs);
void mouse_interrupt();  // IRQ 4: the driver takes one packet
bool mouse_handler_is_original();  // no event routine of the program is installed

}  // namespace pc::dev
