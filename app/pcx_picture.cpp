// Loading the demonstration's 256-colour PCX picture: header, run-length pixels, and the palette
// block at the end of the file, which goes to the DAC.
#include "app/pcx_picture.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "app/pcx_decoder.h"
#include "display/palette.h"
#include "platform/pc.h"
#include "text/file_length.h"

static_assert(std::endian::native == std::endian::little, "PcxHeader is read as it lies on disk");

PcxFault pcx_fault = PCX_FAULT_NONE;

void reset_pcx_picture() { pcx_fault = PCX_FAULT_NONE; }

namespace {

constexpr long HEADER_BYTES = static_cast<long>(sizeof(PcxHeader));

// Whether the byte where the palette block begins is its marker.
bool palette_marker_present(std::FILE* file) {
  uint8_t marker = 0;
  return std::fseek(file, -PCX_PALETTE_BLOCK_BYTES, SEEK_END) == 0 && std::fread(&marker, 1, 1, file) == 1 &&
         marker == PCX_PALETTE_MARKER;
}

// The palette block at the end of the file, its 8-bit components brought to the DAC's 6 bits.
// The marker byte is not examined: some writers leave it out of step, and the last 768 bytes are
// the palette all the same.
Palette read_palette_block(std::FILE* file) {
  uint8_t block[PCX_PALETTE_BLOCK_BYTES] = {};
  if (std::fseek(file, -PCX_PALETTE_BLOCK_BYTES, SEEK_END) == 0) {
    (void)std::fread(block, 1, sizeof block, file);
  }
  Palette palette;
  for (int i = 0; i < 768; ++i) palette.bytes[i] = static_cast<uint8_t>(block[1 + i] >> 2);
  return palette;
}

int refuse(std::FILE* file, PcxFault fault) {
  if (file != nullptr) std::fclose(file);
  pcx_fault = fault;
  return 0;
}

}  // namespace

int64_t pcx_most_file_bytes(const PcxHeader& header) {
  const uint64_t scan_length = uint64_t{header.plane_count} * header.bytes_per_line;
  const uint64_t height = header.ymax >= header.ymin ? uint64_t{header.ymax} - header.ymin + 1 : 0;
  return static_cast<int64_t>(HEADER_BYTES + 2 * scan_length * height + PCX_PALETTE_BLOCK_BYTES);
}

// A file too short for a palette block has none to give. Several colour planes would decode to
// noise, a header whose sizes wrap or whose lines cannot hold a row describes no picture, and a
// file longer than any encoding of its picture is something else: those are refused before
// anything is allocated.
PcxFault check_pcx_header(const PcxHeader& header, int64_t file_bytes) {
  if (file_bytes < HEADER_BYTES + PCX_PALETTE_BLOCK_BYTES) return PCX_FAULT_TOO_SHORT;
  if (header.plane_count > 1) return PCX_FAULT_PLANES;
  if (header.xmax < header.xmin || header.ymax < header.ymin) return PCX_FAULT_NO_PICTURE;
  const uint32_t width = uint32_t{header.xmax} - header.xmin + 1;
  const uint32_t height = uint32_t{header.ymax} - header.ymin + 1;
  if (width > 65535 || height > 65535) return PCX_FAULT_NO_PICTURE;
  const uint32_t scan_length = uint32_t{header.plane_count} * header.bytes_per_line;
  if (scan_length < width) return PCX_FAULT_LINE_LENGTH;
  if (file_bytes > pcx_most_file_bytes(header)) return PCX_FAULT_TOO_LONG;
  return PCX_FAULT_NONE;
}

int load_pcx_picture(PixelBuffer* picture_out, const char* file_name, PcxHeader* header_out) {
  std::FILE* file = open_data_file(file_name);
  if (file == nullptr) return refuse(nullptr, PCX_FAULT_CANNOT_OPEN);

  PcxHeader header;
  const bool whole_header = std::fread(&header, 1, sizeof header, file) == sizeof header;
  const int64_t file_bytes = file_length(file);
  if (!whole_header) return refuse(file, PCX_FAULT_TOO_SHORT);
  if (const PcxFault fault = check_pcx_header(header, file_bytes); fault != PCX_FAULT_NONE) {
    return refuse(file, fault);
  }

  const auto width = static_cast<uint16_t>(header.xmax - header.xmin + 1);
  const auto height = static_cast<uint16_t>(header.ymax - header.ymin + 1);
  const auto scan_length = static_cast<uint16_t>(header.plane_count * header.bytes_per_line);
  const uint32_t size = static_cast<uint32_t>(width) * height;
  auto* picture = static_cast<PixelBuffer>(pc::mem_alloc(size));
  if (picture == nullptr) return refuse(file, PCX_FAULT_NO_MEMORY);
  std::memset(picture, 0, size);
  const auto data_bytes =
      static_cast<uint32_t>(std::min<int64_t>(file_bytes - HEADER_BYTES - PCX_PALETTE_BLOCK_BYTES, UINT32_MAX));
  const int complete = decode_pcx_pixels(file, picture, width, height, scan_length, data_bytes);
  // Pixel bytes are not colours: pixels that need the last 769 bytes, where no marker says a
  // palette begins, leave the file without one.
  if (!complete && !palette_marker_present(file)) {
    pc::mem_free(picture);
    return refuse(file, PCX_FAULT_NO_PALETTE);
  }

  write_palette(read_palette_block(file));
  pcx_fault = PCX_FAULT_NONE;
  *picture_out = picture;
  std::memcpy(header_out, &header, sizeof header);
  std::fclose(file);
  return 1;
}
