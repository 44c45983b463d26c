// The run-length pixel stream of a PCX file, decoded into a picture of one byte per pixel.
#pragma once

#include <cstdint>
#include <cstdio>

#include "display/graphics_state.h"

// Decodes from the file's current position into the width x height picture. Each scan line of
// scan_length bytes gives one picture row; the bytes of a scan line beyond the width (the padding
// that makes odd widths even) are dropped, and the stream stops at the end of the last scan line,
// cutting a run that passes it. A run that crosses the end of a scan line goes on into the next.
// Decoding also stops where the file ends: the rows not reached are left as they are, except for
// at most the 15 bytes after the last pixel decoded, which may hold copies of that pixel.
// Returns the file offset just past the last byte the decoding took (the end of the pixel data).
long decode_pcx_pixels(std::FILE* file, PixelBuffer picture, uint16_t width, uint16_t height,
                       uint16_t scan_length);
