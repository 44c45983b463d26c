// Reader of 256-colour ZSoft PCX pictures (run-length encoded, palette block at the file's end).
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// The first 128 bytes of a PCX file, kept as they stand. Multi-byte fields are little-endian.
#pragma pack(push, 1)
struct PcxHeader {
  uint8_t manufacturer;  // 10 in PCX files
  uint8_t version;
  uint8_t encoding;  // 1 = run-length
  uint8_t bits_per_pixel;  // per plane
  uint16_t xmin;
  uint16_t ymin;
  uint16_t xmax;
  uint16_t ymax;
  uint16_t horizontal_resolution;
  uint16_t vertical_resolution;
  uint8_t ega_palette[48];
  uint8_t reserved;
  uint8_t plane_count;
  uint16_t bytes_per_line;  // per plane
  uint16_t palette_info;
  uint16_t horizontal_screen_size;
  uint16_t vertical_screen_size;
  uint8_t filler[54];
};
#pragma pack(pop)
static_assert(sizeof(PcxHeader) == 128);

// Reads the picture in file_name into a new PixelBuffer of width x height bytes (the caller frees
// it with pc::mem_free), writes its palette to the DAC and copies the header to header_out.
// Returns 1 on success; 0, with neither output written, when the file cannot be opened, is too
// short to hold a header and a palette block, is not a single-plane 8-bit picture, or the buffer
// cannot be allocated.
int load_pcx_picture(PixelBuffer* picture_out, const char* file_name, PcxHeader* header_out);
