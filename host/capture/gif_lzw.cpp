#include "host/capture/gif_lzw.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

constexpr unsigned MIN_CODE_SIZE = 8;
constexpr unsigned CLEAR_CODE = 1u << MIN_CODE_SIZE;
constexpr unsigned END_CODE = CLEAR_CODE + 1;
constexpr unsigned FIRST_FREE_CODE = END_CODE + 1;
// giflib clears the table rather than give out code 4095: so do we, for the same files.
constexpr unsigned LAST_CODE = 4095;
constexpr unsigned MAX_CODE_BITS = 12;
constexpr std::size_t BLOCK_BYTES = 255;

constexpr std::size_t CODES = std::size_t{1} << MAX_CODE_BITS;
constexpr std::size_t TABLE_ENTRIES = CODES << 8;

// Codes packed from the least significant bit, 32 bits stored at a time, into a buffer that
// holds every code of the image.
class CodePacker {
 public:
  explicit CodePacker(uint8_t* out) : start_(out), out_(out) {}

  void put(unsigned code, unsigned bits) {
    buffer_ |= static_cast<uint64_t>(code) << buffered_;
    buffered_ += bits;
    if (buffered_ >= 32) {
      store32(static_cast<uint32_t>(buffer_));
      buffer_ >>= 32;
      buffered_ -= 32;
    }
  }

  // The bytes packed, the last partial one included.
  std::size_t finish() {
    store32(static_cast<uint32_t>(buffer_));
    return static_cast<std::size_t>(out_ - start_) - 4 + (buffered_ + 7) / 8;
  }

 private:
  void store32(uint32_t v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
    std::memcpy(out_, bytes, 4);
    out_ += 4;
  }

  const uint8_t* start_;
  uint8_t* out_;
  uint64_t buffer_ = 0;
  unsigned buffered_ = 0;
};

// The packed codes as sub-blocks, each behind its length byte, and the empty block after them.
void append_blocks(const uint8_t* packed, std::size_t size, std::vector<uint8_t>& out) {
  std::size_t at = out.size();
  out.resize(at + size + (size + BLOCK_BYTES - 1) / BLOCK_BYTES + 1);
  uint8_t* const to = out.data();
  while (size > 0) {
    const std::size_t n = std::min(size, BLOCK_BYTES);
    to[at++] = static_cast<uint8_t>(n);
    std::memcpy(to + at, packed, n);
    at += n;
    packed += n;
    size -= n;
  }
  to[at] = 0;
}

}  // namespace

GifLzwEncoder::GifLzwEncoder()
    : children_(new uint16_t[TABLE_ENTRIES]()), made_at_(new uint32_t[LAST_CODE - FIRST_FREE_CODE]) {}

void GifLzwEncoder::encode(const uint8_t* pixels, int width, int height, std::ptrdiff_t stride,
                           std::vector<uint8_t>& out) {
  out.push_back(MIN_CODE_SIZE);
  // Each pixel ends at most one code, each clear adds one, and there are three more; eight bytes
  // more for the last store.
  const std::size_t pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t most_codes = pixel_count + pixel_count / (LAST_CODE - FIRST_FREE_CODE) + 4;
  const std::size_t most_bytes = most_codes * MAX_CODE_BITS / 8 + 8;
  if (packed_.size() < most_bytes) packed_.resize(most_bytes);
  CodePacker packer(packed_.data());

  uint16_t* const children = children_.get();
  uint32_t* const made_at = made_at_.get();
  unsigned bits = MIN_CODE_SIZE + 1;
  unsigned next_code = FIRST_FREE_CODE;
  const auto put = [&](unsigned code) {
    packer.put(code, bits);
    // The decoder widens its codes once its table reaches the present width's limit.
    if (next_code >= (1u << bits) && bits < MAX_CODE_BITS) ++bits;
  };
  const auto clear_table = [&] {
    for (std::size_t i = 0; i < made_; ++i) children[made_at[i]] = 0;
    made_ = 0;
  };
  clear_table();
  put(CLEAR_CODE);
  unsigned string = pixels[0];
  bool first = true;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * stride;
    for (int x = first ? 1 : 0; x < width; ++x) {
      const unsigned pixel = row[x];
      const uint32_t at = pixel << MAX_CODE_BITS | string;
      if (const unsigned longer = children[at]; longer != 0) {
        string = longer;
        continue;
      }
      put(string);
      string = pixel;
      if (next_code >= LAST_CODE) {
        put(CLEAR_CODE);
        next_code = FIRST_FREE_CODE;
        bits = MIN_CODE_SIZE + 1;
        clear_table();
      } else {
        children[at] = static_cast<uint16_t>(next_code++);
        made_at[made_++] = at;
      }
    }
    first = false;
  }
  put(string);
  put(END_CODE);
  append_blocks(packed_.data(), packer.finish(), out);
}

}  // namespace host
