// The frame of every run, shared by the demonstration and the playground: the palette of program
// start, the undoing of the services in force, and the run's long-lived buffers.
#pragma once

#include "display/graphics_state.h"
#include "display/palette.h"

// The DAC as it was at program start (the text-mode palette), written back by shut_down.
extern Palette start_palette;

// The run's long-lived buffers: the loaded picture and the block under the lens. The start-up
// allocates them; free_run_buffers frees them at the end of the run.
extern PixelBuffer picture;
extern PixelBuffer lens_save_image;

// Reads the DAC into start_palette and records SERVICE_PALETTE_SAVED.
void save_start_palette();
// Undoes every service recorded in service_flags, in bit order, and gives back the VESA calls'
// DOS buffer when the adapter in use is VESA. Called once on every way out of the program.
void shut_down();
// The start of every run: the start palette saved, the adapter detected and 640 x 480 x 256
// entered and verified. On failure shut_down has run and the program is to end.
bool start_display();
// Frees the picture, the lens save image and the font file copy (each only if present), then the
// lens routines' own work images.
void free_run_buffers();
// The run's buffers freed (free_run_buffers) and the start palette cleared, as at program start.
void reset_run_frame();
