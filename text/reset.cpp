/*
 * One call suffices because reset_font_registry also resets the input mode.
 */
#include "text/reset.h"

#include "text/font_registry.h"

void reset_text() { reset_font_registry(); }
