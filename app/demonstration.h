// The demonstration: its start-up (fonts, the picture, the fade-in, the captions), the lens
// animation loop with the exit request and the dialog, and its closing transition.
#pragma once

#include <cstdint>

#include "app/pcx_picture.h"
#include "app/run_frame.h"
#include "display/graphics_state.h"
#include "display/palette.h"

// The picture's header as the start-up read it (the picture itself and the block under the lens
// are the run's buffers, in run_frame.h).
extern PcxHeader picture_header;
// The picture's colours as the DAC holds them after the picture was loaded.
extern Palette picture_palette;
// Frames of the animation loop shown so far (each view put to the screen), for a host to tell
// how fast the program runs; 32 bits wrap after years of frames.
extern uint32_t lens_frames_shown;
// Clears picture_header, picture_palette and lens_frames_shown, as at program start.
void reset_demonstration();

constexpr const char* PICTURE_FILE = "tafi3.pcx";
constexpr const char* EXIT_QUESTION = "Do you Want to Exit really?";

// Runs the demonstration in the 640 x 480 mode that main has set. Returns true once the user has
// confirmed the exit and the closing transition has run (the mode is still 640 x 480). Returns
// false when it had to end the program itself through shut_down: its own mode setting failed, or
// the picture or the lens image is not there, in which case the text mode is back and one line
// on the text screen says what is wrong.
bool run_demonstration();

// The start-up's step that points every buffer operation at the picture: buffer_width and
// buffer_height from the header, in 16-bit arithmetic.
void address_picture(const PcxHeader& header);
// One frame of the animation loop: the lens into the picture, the view to the screen, the block
// under the lens put back, the lens moved, the exit request answered, the speed adapted. Returns
// false when the dialog has been answered Yes (the loop ends there).
bool run_lens_frame();
