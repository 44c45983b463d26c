// Loading the demonstration's 256-colour PCX picture: header, run-length pixels, and the palette
// block at the end of the file, which goes to the DAC.
#include "app/pcx_picture.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "app/pcx_decoder.h"
#include "display/palette.h"
#include "platform/pc.h"
#include "text/file_length.h"

static_assert(std::endian::native == std::endian::little, "PcxHeader is read as it lies on disk");

namespace {

constexpr long PALETTE_BLOCK_BYTES = 769;  // the 0x0C marker and 256 entries of 8-bit RGB

// The palette block at the end of the file, its 8-bit components brought to the DAC's 6 bits.
// The marker byte is not examined: some writers leave it out of step, and the last 768 bytes are
// the palette all the same.
Palette read_palette_block(std::FILE* file) {
  uint8_t block[PALETTE_BLOCK_BYTES] = {};
  if (std::fseek(file, -PALETTE_BLOCK_BYTES, SEEK_END) == 0) {
    (void)std::fread(block, 1, sizeof block, file);
  }
  Palette palette;
  for (int i = 0; i < 768; ++i) palette.bytes[i] = static_cast<uint8_t>(block[1 + i] >> 2);
  return palette;
}

// The reader handles single-plane pictures of one byte per pixel; anything else would decode to
// noise.
bool is_single_plane_8_bit(const PcxHeader& header) {
  return header.plane_count <= 1 && header.bits_per_pixel == 8;
}

}  // namespace

int load_pcx_picture(PixelBuffer* picture_out, const char* file_name, PcxHeader* header_out) {
  std::FILE* file = std::fopen(file_name, "rb");
  if (file == nullptr) return 0;

  PcxHeader header;
  const bool whole_header = std::fread(&header, 1, sizeof header, file) == sizeof header;
  if (!whole_header || file_length(file) < static_cast<long>(sizeof header) + PALETTE_BLOCK_BYTES ||
      !is_single_plane_8_bit(header)) {
    std::fclose(file);
    return 0;
  }

  const auto width = static_cast<uint16_t>(header.xmax - header.xmin + 1);
  const auto height = static_cast<uint16_t>(header.ymax - header.ymin + 1);
  const auto scan_length = static_cast<uint16_t>(header.plane_count * header.bytes_per_line);
  const uint32_t size = static_cast<uint32_t>(width) * height;
  auto* picture = static_cast<PixelBuffer>(pc::mem_alloc(size));
  if (picture == nullptr) {
    std::fclose(file);
    return 0;
  }
  // Rows that a short file leaves undecoded come out as colour 0.
  std::memset(picture, 0, size);
  decode_pcx_pixels(file, picture, width, height, scan_length);

  write_palette(read_palette_block(file));
  *picture_out = picture;
  std::memcpy(header_out, &header, sizeof header);
  std::fclose(file);
  return 1;
}
