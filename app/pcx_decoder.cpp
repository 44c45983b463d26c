// PCX run-length decoding: bytes with both top bits set (0xC0..0xFF) are runs of the next byte,
// 0 to 63 long; all other bytes are single pixels.
#include "app/pcx_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/pc.h"

namespace {

// Places the decoded stream into the picture scan line by scan line. It never writes outside the
// picture's width x height bytes, whatever the stream holds.
class ScanLineWriter {
 public:
  ScanLineWriter(PixelBuffer picture, uint16_t width, uint16_t height, uint16_t scan_length)
      : row_(picture), width_(width), scan_length_(scan_length),
        lines_left_(scan_length == 0 ? 0u : height) {}

  bool full() const { return lines_left_ == 0; }

  // Single pixels are most of a photograph's stream: stored directly, without a block fill.
  void put_one(uint8_t value) {
    if (column_ < width_) row_[column_] = value;
    if (++column_ == scan_length_) next_line();
  }

  void put(uint8_t value, uint32_t count) {
    while (count > 0 && lines_left_ > 0) {
      const uint32_t piece = std::min(count, scan_length_ - column_);
      if (column_ < width_) fill(row_ + column_, value, std::min(piece, width_ - column_));
      column_ += piece;
      count -= piece;
      if (column_ == scan_length_) next_line();
    }
  }

 private:
  // Most runs of a photograph are a few pixels long, too short to be worth a call to memset.
  static void fill(uint8_t* destination, uint8_t value, uint32_t count) {
    if (count > 8) {
      std::memset(destination, value, count);
      return;
    }
    switch (count) {
      case 8: destination[7] = value; [[fallthrough]];
      case 7: destination[6] = value; [[fallthrough]];
      case 6: destination[5] = value; [[fallthrough]];
      case 5: destination[4] = value; [[fallthrough]];
      case 4: destination[3] = value; [[fallthrough]];
      case 3: destination[2] = value; [[fallthrough]];
      case 2: destination[1] = value; [[fallthrough]];
      case 1: destination[0] = value; [[fallthrough]];
      default: break;
    }
  }


 public:
  // Where scan lines have no padding, the rest of the picture is one stretch of bytes: the
  // fast decoder writes it directly, then moves the writer on by what it wrote.
  bool unpadded() const { return scan_length_ == width_; }
  uint8_t* position() const { return row_ + column_; }
  std::size_t bytes_left() const { return std::size_t{lines_left_} * width_ - column_; }
  // Where they have padding, the fast decoders write the stream into a scratch area instead,
  // and the writer places it a scan line's piece at a time.
  std::size_t stream_bytes_left() const { return std::size_t{lines_left_} * scan_length_ - column_; }
  void put_stream(const uint8_t* bytes, std::size_t count) {
    while (count > 0 && lines_left_ > 0) {
      const auto piece = static_cast<uint32_t>(std::min<std::size_t>(count, scan_length_ - column_));
      if (column_ < width_) std::memcpy(row_ + column_, bytes, std::min(piece, width_ - column_));
      column_ += piece;
      bytes += piece;
      count -= piece;
      if (column_ == scan_length_) next_line();
    }
  }
  void moved_on(std::size_t bytes) {
    const std::size_t at = column_ + bytes;
    row_ += at / width_ * width_;
    lines_left_ -= static_cast<uint32_t>(at / width_);
    column_ = static_cast<uint32_t>(at % width_);
  }

 private:
  void next_line() {
    column_ = 0;
    row_ += width_;
    --lines_left_;
  }

  uint8_t* row_;
  uint32_t width_;
  uint32_t scan_length_;
  uint32_t lines_left_;
  uint32_t column_ = 0;
};

// Where the fast decoders write: `room` bytes of stream from `start` on, and how many of them
// they have decoded.
struct StreamOut {
  uint8_t* start;
  std::size_t room;
  std::size_t written = 0;
};

// Decodes codes from `next` on while each has its value byte before `end` and the output has
// room for the longest run after the write position, with no test of scan lines or of the run's
// length: each code stores sixteen copies of its pixel (the following codes store over the extra
// ones), longer runs the rest as well, and moves the position by its count. Returns where it
// stopped; `to.written` has grown by what it decoded.
const uint8_t* decode_stretch(const uint8_t* next, const uint8_t* end, StreamOut& to) {
  constexpr std::size_t LONGEST_RUN = 63, STORE = 16;
  uint8_t* const start = to.start + to.written;
  uint8_t* out = start;
  const std::size_t room = to.room - to.written;
  if (room < LONGEST_RUN + STORE || end - next < 2) return next;
  const uint8_t* const last_out = start + room - (LONGEST_RUN + STORE);
  const uint8_t* const last_code = end - 2;
  while (next <= last_code && out <= last_out) {
    const uint8_t code = next[0];
    const uint32_t run = code >= 0xC0 ? 1u : 0u;
    const uint8_t value = run ? next[1] : code;
    const uint32_t count = run ? code & 0x3Fu : 1u;
    std::memset(out, value, STORE);
    if (count > STORE) std::memset(out + STORE, value, count - STORE);
    out += count;
    next += 1 + run;
  }
  to.written += static_cast<std::size_t>(out - start);
  return next;
}

// One bit a byte for the 64 bytes at `bytes`: set where the byte has both top bits set.
uint64_t high_byte_mask(const uint8_t* bytes) {
  constexpr uint64_t TOP = 0x8080808080808080u, GATHER = 0x0102040810204080u;
  uint64_t mask = 0;
  for (int word = 0; word < 8; ++word) {
    uint64_t w;
    std::memcpy(&w, bytes + 8 * word, sizeof w);
    const uint64_t high = (w & (w << 1) & TOP) >> 7;  // bit 0 of each byte
    mask |= ((high * GATHER) >> 56) << (8 * word);
  }
  return mask;
}

// Which of the 64 bytes are value bytes of a run: a byte is one when the byte before it is a run
// code, so in a stretch of high bytes every other one is a code, counted from the stretch's first
// byte. `value_first` says whether the first byte is the value of the previous block's last code,
// and comes back saying the same of the byte after the block.
uint64_t value_byte_mask(uint64_t high, uint64_t& value_first) {
  constexpr uint64_t ODD = 0xAAAAAAAAAAAAAAAAu;
  const uint64_t may_be_code = high & ~value_first;
  // The subtraction borrows through each stretch of high bytes, marking its codes from its start.
  const uint64_t codes_and_ends = ((may_be_code << 1 | ODD) - may_be_code) ^ ODD;
  const uint64_t values = codes_and_ends ^ (may_be_code | value_first);
  value_first = (codes_and_ends & high) >> 63;
  return values;
}

// Copies `count` bytes, the first sixteen as one block (the bytes after `count` land ahead of
// the write position and are written over by what comes next).
void copy_literals(uint8_t* out, const uint8_t* from, std::size_t count) {
  constexpr std::size_t STORE = 16;
  std::memcpy(out, from, STORE);
  if (count > STORE) std::memcpy(out + STORE, from + STORE, count - STORE);
}

// Decodes the stream 64 bytes at a time while the picture has room for all a block can hold: the
// run codes of a block are found from its bytes all at once, so finding the next one does not
// wait for the byte before it, and the single pixels between two runs are copied as one stretch.
// Each run stores sixteen copies of its pixel, as in decode_stretch. Returns where it stopped;
// `to.written` has grown by what it decoded.
const uint8_t* decode_blocks(const uint8_t* next, const uint8_t* end, StreamOut& to) {
  constexpr std::ptrdiff_t BLOCK = 64, LONGEST_RUN = 63, STORE = 16;
  constexpr std::ptrdiff_t MOST_PER_BLOCK = BLOCK * LONGEST_RUN + STORE;
  uint8_t* const start = to.start + to.written;
  uint8_t* out = start;
  uint8_t* const out_end = to.start + to.room;
  const uint8_t* literals = next;  // the single pixels from here on are not written yet
  uint64_t value_first = 0;
  // A block's last code may need the byte after it, and a stretch of single pixels is copied
  // sixteen bytes at a time.
  while (end - next >= BLOCK + STORE && out_end - out >= (next + BLOCK - literals) + MOST_PER_BLOCK) {
    const uint64_t high = high_byte_mask(next);
    const uint64_t values = value_byte_mask(high, value_first);
    for (uint64_t runs = high & ~values; runs != 0; runs &= runs - 1) {
      const uint8_t* const code = next + std::countr_zero(runs);
      const auto single = static_cast<std::size_t>(code - literals);
      copy_literals(out, literals, single);
      out += single;
      const uint32_t count = code[0] & 0x3Fu;
      std::memset(out, code[1], STORE);
      if (count > STORE) std::memset(out + STORE, code[1], count - STORE);
      out += count;
      literals = code + 2;
    }
    next += BLOCK;
  }
  if (literals < next) {
    const auto single = static_cast<std::size_t>(next - literals);
    copy_literals(out, literals, single);
    out += single;
    literals = next;
  }
  to.written += static_cast<std::size_t>(out - start);
  return literals;  // past the value byte of a run code that ended the last block
}

// Decodes with the fast decoders what they can of the block from `next` on: straight into the
// picture where its scan lines have no padding, otherwise through `scratch`, whose pieces the
// writer places line by line. Returns where they stopped.
const uint8_t* decode_fast(const uint8_t* next, const uint8_t* end, ScanLineWriter& writer, uint8_t* scratch,
                           std::size_t scratch_bytes) {
  if (writer.unpadded()) {
    StreamOut to{writer.position(), writer.bytes_left()};
    next = decode_blocks(next, end, to);
    next = decode_stretch(next, end, to);
    writer.moved_on(to.written);
    return next;
  }
  for (;;) {
    StreamOut to{scratch, std::min(scratch_bytes, writer.stream_bytes_left())};
    next = decode_blocks(next, end, to);
    next = decode_stretch(next, end, to);
    if (to.written == 0) return next;
    writer.put_stream(scratch, to.written);
  }
}

}  // namespace

// The file is read a block at a time, and each block decoded in one tight loop; a run code whose
// value byte falls in the next block is carried over to it.
int decode_pcx_pixels(std::FILE* file, PixelBuffer picture, uint16_t width, uint16_t height, uint16_t scan_length,
                      uint32_t data_bytes) {
  ScanLineWriter writer(picture, width, height, scan_length);
  uint8_t block[16384];
  uint8_t scratch[16384];
  int carried_run = -1;
  bool stored_ahead = false;  // whether the fast decoder may have stored past the last pixel
  uint32_t left = data_bytes;
  while (!writer.full() && left > 0) {
    const std::size_t count = std::fread(block, 1, std::min<std::size_t>(sizeof block, left), file);
    if (count == 0) break;  // the end of the file: the rows not reached stay as they are
    left -= static_cast<uint32_t>(count);
    const uint8_t* next = block;
    const uint8_t* const end = block + count;
    if (carried_run >= 0) {
      writer.put(*next++, static_cast<uint32_t>(carried_run));
      carried_run = -1;
    }
    stored_ahead = stored_ahead || writer.unpadded();
    next = decode_fast(next, end, writer, scratch, sizeof scratch);
    while (next < end && !writer.full()) {
      const uint8_t code = *next++;
      if ((code & 0xC0) != 0xC0) {
        writer.put_one(code);
      } else if (next < end) {
        writer.put(*next++, code & 0x3Fu);
      } else {
        carried_run = code & 0x3F;
      }
    }
    pc::cpu_work(pc::Work::decoded_bytes, static_cast<uint32_t>(next - block));
  }
  if (writer.full()) return 1;
  // The data ended first: what the fast decoder stored past the last pixel goes back to 0.
  if (stored_ahead) std::memset(writer.position(), 0, std::min<std::size_t>(writer.bytes_left(), 16));
  return 0;
}
