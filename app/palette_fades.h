// The palette effects that frame the demonstration: black out, fade in, and the closing
// "picture tube switched off" transition.
#pragma once

#include "display/palette.h"

// Turns every colour black at once.
void set_black_palette();
// Brings every colour up from black to the target, one 6-bit step per vertical retrace.
void fade_in_palette(const Palette& target);
// Collapses the picture on the screen into a band, a bar and a dot while brightening its
// colours, then clears the screen. Needs a graphics mode; leaves the screen all colour 0 and
// colour, buffer_width and buffer_height as they were.
void closing_transition();
