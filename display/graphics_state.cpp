#include "display/graphics_state.h"

GraphicsState graphics_state;
