// Reader of 256-colour ZSoft PCX pictures (run-length encoded, palette block at the file's end).
#pragma once

#include <cstdint>

#include "display/graphics_state.h"

// The first 128 bytes of a PCX file, kept as they stand. Multi-byte fields are little-endian.
constexpr uint8_t PCX_MANUFACTURER = 10;
#pragma pack(push, 1)
struct PcxHeader {
  uint8_t manufacturer;  // PCX_MANUFACTURER in PCX files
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

// Why the last call of load_pcx_picture refused its file (PCX_FAULT_NONE after a success).
enum PcxFault : uint8_t {
  PCX_FAULT_NONE,
  PCX_FAULT_CANNOT_OPEN,
  PCX_FAULT_TOO_SHORT,       // less than a header and a palette block
  PCX_FAULT_PLANES,          // several colour planes
  PCX_FAULT_NO_PICTURE,      // xmax < xmin, ymax < ymin, or a width or height that wraps to 0
  PCX_FAULT_LINE_LENGTH,     // bytes per line (times the planes) below the width, 0 included
  PCX_FAULT_TOO_LONG,        // more bytes than any encoding of the header's picture can take
  PCX_FAULT_NO_MEMORY,       // the picture's buffer cannot be allocated
  PCX_FAULT_NO_PALETTE,      // the pixels need the last 769 bytes, which have no palette marker
};
extern PcxFault pcx_fault;
// No fault recorded, as at program start.
void reset_pcx_picture();

// The palette block: the 0x0C marker and 256 entries of 8-bit red, green and blue.
constexpr long PCX_PALETTE_BLOCK_BYTES = 769;
constexpr uint8_t PCX_PALETTE_MARKER = 0x0C;

// What the header says of a file of file_bytes bytes: PCX_FAULT_NONE for a picture the reader
// can decode, else the first fault (in the order of PcxFault). The sizes are formed in 32 bits,
// so no size wraps; the file's length is taken in 64 bits. Neither the manufacturer, the
// version, the encoding nor the bits per pixel are looked at: a file that is not an 8-bit
// picture is decoded all the same.
PcxFault check_pcx_header(const PcxHeader& header, int64_t file_bytes);

// The most bytes a file holding this header's picture can have: the header, every scan-line
// byte as a run code and its value (the longest encoding there is), and the palette block.
int64_t pcx_most_file_bytes(const PcxHeader& header);

// Reads the picture in file_name into a new PixelBuffer of width x height bytes (the caller frees
// it with pc::mem_free), writes its palette to the DAC and copies the header to header_out.
// Only a regular file is read (a named pipe or a device cannot be opened: PCX_FAULT_CANNOT_OPEN).
// Returns 1 on success; 0 when the file is refused, with neither output written, nothing left
// allocated and the DAC as it was (pcx_fault says why): the file cannot be opened, its header
// fails check_pcx_header, or the buffer cannot be allocated. The pixel data is what lies between
// the header and the palette block (the last 769 bytes). Where it ends before the picture is
// full, the rows not reached stay 0 and the palette is written all the same (result 1), as long
// as the block begins with its 0x0C marker; without the marker the pixels would need the
// file's last bytes, so the file has no palette block and is refused.
// Interrupts enabled: the palette is written at the start of a vertical retrace.
int load_pcx_picture(PixelBuffer* picture_out, const char* file_name, PcxHeader* header_out);
