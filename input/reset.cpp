/*
 * Clears records through each module's own reset; run remove_tick_counter first, as it does
 * nothing once flags are cleared.
 */
#include "input/reset.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/service_flags.h"
#include "input/time_base.h"

void reset_input() {
  reset_service_flags();
  reset_keyboard_handler();
  reset_time_base();
  reset_mouse();
}
