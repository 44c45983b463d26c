// The lens's path: a box bounce inside the picture's area, with the view scrolling after it.
#include "app/lens_motion.h"

LensMotion lens_motion;

void reset_lens_motion() { lens_motion = LensMotion{}; }

int32_t speed_for_ticks(uint32_t ticks) {
  if (ticks == 0) return 5;
  if (ticks == 1) return 10;
  if (ticks <= 3) return 20;
  if (ticks <= 9) return 60;
  return 100;
}

void move_lens(LensMotion& motion) {
  motion.x += motion.vx;
  motion.y += motion.vy;

  if (motion.x > LENS_X_LIMIT) {
    motion.x = LENS_X_LIMIT;
  } else if (motion.x < 0) {
    motion.x = 0;
  }
  if (motion.y > LENS_Y_LIMIT) {
    motion.y = LENS_Y_LIMIT;
  } else if (motion.y < 0) {
    motion.y = 0;
  }

  // Only the signs matter here: adapt_lens_speed gives both components the new magnitude.
  if (motion.x == LENS_X_LIMIT) {
    motion.vx = -motion.speed;
  } else if (motion.x == 0) {
    motion.vx = motion.speed;
  }
  if (motion.y == LENS_Y_LIMIT) {
    motion.vy = -motion.speed;
  } else if (motion.y == 0) {
    motion.vy = motion.speed;
  }

  motion.scroll = motion.y - LENS_VIEW_OFFSET;
  if (motion.scroll < 0) {
    motion.scroll = 0;
  } else if (motion.scroll > SCROLL_LIMIT) {
    motion.scroll = SCROLL_LIMIT;
  }
}

void adapt_lens_speed(LensMotion& motion, uint32_t ticks) {
  motion.speed = speed_for_ticks(ticks);
  motion.vx = motion.vx > 0 ? motion.speed : -motion.speed;
  motion.vy = motion.vy > 0 ? motion.speed : -motion.speed;
}
