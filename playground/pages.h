// The playground's pages. Each draws its own screen, runs until Escape and returns to the menu.
#pragma once

#include <cstdint>

#include "app/pcx_picture.h"
#include "display/graphics_state.h"
#include "display/palette.h"

// The picture of the bulge page, loaded at start-up (null when "tafi3.pcx" was not found), its
// header and its palette.
extern PixelBuffer playground_picture;
extern PcxHeader playground_picture_header;
extern Palette playground_picture_palette;

void run_editor_page();
void run_outlined_text_page();
void run_curves_page();
void run_bulge_page();
void run_pointer_page();
void run_ksc_page();

// The screen blocks the two bulge routines saved last; freed when the playground ends.
extern PixelBuffer screen_bulge_save;
extern PixelBuffer buffer_bulge_save;
