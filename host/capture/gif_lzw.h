// The LZW coding of a GIF image's pixels: the image data as it follows an image descriptor (the
// minimum code size 8, the codes in sub-blocks of at most 255 bytes, the empty block).
// The codes are the ones giflib writes: 9 to 12 bits, packed from the least significant bit,
// a clear code first and whenever the table would pass 4095 codes, the end code last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class GifLzwEncoder {
 public:
  GifLzwEncoder();

  // Appends the image data of `height` rows of `width` palette indices, `stride` bytes apart.
  void encode(const uint8_t* pixels, int width, int height, std::ptrdiff_t stride, std::vector<uint8_t>& out);

 private:
  // children_[pixel * 4096 + code]: the code for that string followed by that pixel, 0 for none
  // (no string's code is 0 once the table holds more than the pixels themselves). Indexed by
  // the pixel first, so that the strings made one after another, which a picture goes on to
  // extend by the same few colours, share cache lines: the lookups wait for memory far less
  // than with the string first or with giflib's hash.
  std::unique_ptr<uint16_t[]> children_;
  // Where each code made since the last clear sits in children_, to clear only those entries.
  std::unique_ptr<uint32_t[]> made_at_;
  std::size_t made_ = 0;
  // The codes packed before they are cut into sub-blocks.
  std::vector<uint8_t> packed_;
};

}  // namespace host
