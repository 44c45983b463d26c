/*
 * Returns display records to start values; set_mode then fails until an adapter is chosen again.
 */
#include "display/reset.h"

#include "display/adapter.h"
#include "display/graphics_state.h"

void reset_display() {
  reset_graphics_state();
  reset_vesa_calls();
}
