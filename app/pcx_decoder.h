// The run-length pixel stream of a PCX file, decoded into a picture of one byte per pixel.
#pragma once

#include <cstdint>
#include <cstdio>

#include "display/graphics_state.h"

// Decodes at most data_bytes bytes from the file's current position into the width x height
// picture. Each scan line of scan_length bytes gives one picture row; the bytes of a scan line
// beyond the width (the padding that makes odd widths even) are dropped, and the stream stops at
// the end of the last scan line, cutting a run that passes it. A run that crosses the end of a
// scan line goes on into the next. Where the data (or the file) ends first, decoding stops: the
// rest of the row and the rows not reached stay 0, and a run code without its value byte writes
// nothing. The picture must come cleared to 0 (the decoder stores some pixels ahead of the one
// it decodes, and where the data ends clears them again).
// Returns 1 when every scan line was filled, 0 when the data ended first.
int decode_pcx_pixels(std::FILE* file, PixelBuffer picture, uint16_t width, uint16_t height, uint16_t scan_length,
                      uint32_t data_bytes);
