#include "host/capture/gif_lzw.h"

namespace host {

namespace {

constexpr unsigned MIN_CODE_SIZE = 8;
constexpr unsigned CLEAR_CODE = 1u << MIN_CODE_SIZE;
constexpr unsigned END_CODE = CLEAR_CODE + 1;
constexpr unsigned FIRST_FREE_CODE = END_CODE + 1;
// giflib clears the table rather than give out code 4095: so do we, for the same files.
constexpr unsigned LAST_CODE = 4095;
constexpr unsigned MAX_CODE_BITS = 12;
constexpr std::size_t TABLE_ENTRIES = std::size_t{1} << (MAX_CODE_BITS + 8);
constexpr std::size_t BLOCK_BYTES = 255;

// Codes packed from the least significant bit into sub-blocks, each behind its length byte.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) { start_block(); }

  void put(unsigned code, unsigned bits) {
    buffer_ |= static_cast<uint64_t>(code) << buffered_;
    buffered_ += bits;
    while (buffered_ >= 8) {
      put_byte(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      buffered_ -= 8;
    }
  }

  // The last bits, the last block's length and the empty block that ends the data.
  void finish() {
    if (buffered_ > 0) put_byte(static_cast<uint8_t>(buffer_));
    const std::size_t length = out_.size() - block_start_ - 1;
    if (length == 0) {
      out_.pop_back();
    } else {
      out_[block_start_] = static_cast<uint8_t>(length);
    }
    out_.push_back(0);
  }

 private:
  void start_block() {
    block_start_ = out_.size();
    out_.push_back(0);
  }
  void put_byte(uint8_t byte) {
    out_.push_back(byte);
    if (out_.size() - block_start_ - 1 == BLOCK_BYTES) {
      out_[block_start_] = static_cast<uint8_t>(BLOCK_BYTES);
      start_block();
    }
  }

  std::vector<uint8_t>& out_;
  std::size_t block_start_ = 0;
  uint64_t buffer_ = 0;
  unsigned buffered_ = 0;
};

}  // namespace

GifLzwEncoder::GifLzwEncoder() : children_(new uint16_t[TABLE_ENTRIES]()) { made_at_.reserve(LAST_CODE); }

void GifLzwEncoder::encode(const uint8_t* pixels, int width, int height, std::ptrdiff_t stride,
                           std::vector<uint8_t>& out) {
  out.push_back(MIN_CODE_SIZE);
  CodeWriter writer(out);
  uint16_t* const children = children_.get();
  unsigned bits = MIN_CODE_SIZE + 1;
  unsigned next_code = FIRST_FREE_CODE;
  const auto put = [&](unsigned code) {
    writer.put(code, bits);
    // The decoder widens its codes once its table reaches the present width's limit.
    if (next_code >= (1u << bits) && bits < MAX_CODE_BITS) ++bits;
  };
  const auto clear_table = [&] {
    for (const uint32_t at : made_at_) children[at] = 0;
    made_at_.clear();
  };
  clear_table();
  put(CLEAR_CODE);
  unsigned string = pixels[0];
  bool first = true;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * stride;
    for (int x = first ? 1 : 0; x < width; ++x) {
      const unsigned pixel = row[x];
      const uint32_t at = string << 8 | pixel;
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
        made_at_.push_back(at);
      }
    }
    first = false;
  }
  put(string);
  put(END_CODE);
  writer.finish();
}

}  // namespace host
