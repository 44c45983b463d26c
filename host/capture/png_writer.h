// Screenshots as PNG files: 8-bit indexed with the screen's palette, so every pixel keeps its
// colour index and a viewer still shows the true colours.
#pragma once

#include <string>

#include "host/screen/screen_image.h"

namespace host {

// Writes the image; on failure returns false with the reason in `error`.
bool write_png(const std::string& path, const ScreenImage& image, std::string& error);

// Reads an 8-bit indexed PNG back (for tests and tools); false if it is not one.
bool read_indexed_png(const std::string& path, ScreenImage& image, std::string& error);

}  // namespace host
