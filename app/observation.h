// What a host may observe of the system: a copy of its global records (the drawing state, the
// pointer, the services in force), taken between two machine calls, so that a state dump never
// reads the system's globals itself and the system stays free to change their layout.
#pragma once

#include <cstdint>

struct GraphicsObservation {
  uint16_t mode = 0;
  uint8_t adapter = 255;       // the family detected, 255 before detection or when none answered
  const char* adapter_name = "none";  // "et4000", "et3000", ..., "ati", "vesa", or "none"
  uint8_t current_bank = 0;
  uint8_t colour = 0;
  uint8_t face_colour = 0;
  uint8_t bevel_left_colour = 0;
  uint8_t bevel_top_colour = 0;
  uint8_t bevel_right_colour = 0;
  uint8_t bevel_bottom_colour = 0;
  uint16_t screen_width = 0;
  uint16_t screen_height = 0;
  uint16_t buffer_width = 0;
  uint16_t buffer_height = 0;
  uint8_t bank_count = 0;
  bool bank_routine_set = false;
  bool operator==(const GraphicsObservation&) const = default;
};

struct PointerObservation {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t buttons = 0;
  uint8_t initialised = 0;
  uint8_t visible = 0;
  uint8_t shape = 0;
  uint16_t event_state = 0;
  bool operator==(const PointerObservation&) const = default;
};

struct SystemObservation {
  GraphicsObservation graphics;
  PointerObservation pointer;
  uint8_t service_flags = 0;  // bit 0 keyboard, 1 mouse, 2 palette saved, 3 ticks, 4 fonts
  uint32_t lens_frames_shown = 0;  // frames of the demonstration's animation loop so far
  bool operator==(const SystemObservation&) const = default;
};

// The records as they are now. Call it only from outside the program (at the end of a run or in
// the frame hook); it changes nothing and calls nothing of the machine.
SystemObservation observe_system();
