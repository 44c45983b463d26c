// Text effects built on the Johab string drawing: a shadowed text and an outlined text.
#pragma once

#include <cstdint>

// The string in colour 23 one pixel right of and below (x, y), then in the current colour at
// (x, y); the colour is left as it was. The exit dialog draws its texts with it.
void draw_shadow_text(uint16_t x, uint16_t y, const char* string);
// Only the edges of the string's glyphs, in colour 23 on their right and lower sides and 20 on
// their left and upper sides, the glyph bodies and everything else left transparent. Draws
// nothing for an empty string or when its image cannot be allocated.
void draw_outlined_text(uint16_t x, uint16_t y, const char* string);
