// The motion of the lens over the picture: where it is, how fast it goes, where the view stands,
// and how one frame's duration turns into the next frame's speed.
#pragma once

#include <cstdint>

// The lens is a 150 x 150 square kept inside the picture's 610 x 790 area; the view is the
// 610 x 470 part of the picture from row `scroll`, shown at screen (15, 5).
constexpr uint16_t LENS_SIZE = 150;
constexpr float LENS_ZOOM = 1.5f;
constexpr int32_t LENS_X_LIMIT = 460;   // 610 - 150
constexpr int32_t LENS_Y_LIMIT = 640;   // 790 - 150
constexpr int32_t LENS_VIEW_OFFSET = 160;  // rows from the view's top edge to the lens
constexpr int32_t SCROLL_LIMIT = 320;   // 790 - 470
constexpr uint16_t VIEW_WIDTH = 610;
constexpr uint16_t VIEW_HEIGHT = 470;
constexpr uint16_t VIEW_SCREEN_X = 15;
constexpr uint16_t VIEW_SCREEN_Y = 5;
constexpr uint16_t LENS_AREA_WIDTH = 610;
constexpr uint16_t LENS_AREA_HEIGHT = 790;

struct LensMotion {
  int32_t x = 0;  // top-left corner of the lens square in the picture, 0..460
  int32_t y = 0;  // 0..640
  int32_t vx = 20;  // pixels per frame
  int32_t vy = 20;
  int32_t scroll = 0;  // first picture row of the view, 0..320
  int32_t speed = 20;  // the magnitude of both velocity components
};

// The animation loop's state; the demonstration's start-up sets it to LensMotion{}.
extern LensMotion lens_motion;
// Puts lens_motion back to LensMotion{}.
void reset_lens_motion();

// The speed for a frame that took `ticks` timer ticks: 5, 10, 20, 60 or 100 pixels a frame, so
// that the lens covers about the same distance a second on slow and fast machines.
int32_t speed_for_ticks(uint32_t ticks);
// One step of the lens: move by the velocity, clamp into the area, turn the velocity's sign at
// an edge (to the current speed), and scroll the view to keep the lens 160 rows below its top.
void move_lens(LensMotion& motion);
// Gives both velocity components the speed chosen for `ticks`, each keeping its direction (a
// component of 0 counts as negative).
void adapt_lens_speed(LensMotion& motion, uint32_t ticks);
