// The one global drawing state, holding its start values until the first mode set.
#include "display/graphics_state.h"

GraphicsState graphics_state;

void reset_graphics_state() { graphics_state = GraphicsState{}; }
