// PCX run-length decoding: bytes with both top bits set (0xC0..0xFF) are runs of the next byte,
// 0 to 63 long; all other bytes are single pixels.
#include "app/pcx_decoder.h"

#include <algorithm>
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

// Decodes codes from `next` on while each has its value byte before `end` and the picture has
// room for the longest run after the write position, with no test of scan lines or of the run's
// length: each code stores sixteen copies of its pixel (the following codes store over the extra
// ones), longer runs the rest as well, and moves the position by its count. Returns where it
// stopped; the writer has moved on.
const uint8_t* decode_unpadded(const uint8_t* next, const uint8_t* end, ScanLineWriter& writer) {
  constexpr std::size_t LONGEST_RUN = 63, STORE = 16;
  uint8_t* const start = writer.position();
  uint8_t* out = start;
  const std::size_t room = writer.bytes_left();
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
  writer.moved_on(static_cast<std::size_t>(out - start));
  return next;
}

}  // namespace

// The file is read a block at a time, and each block decoded in one tight loop; a run code whose
// value byte falls in the next block is carried over to it.
int decode_pcx_pixels(std::FILE* file, PixelBuffer picture, uint16_t width, uint16_t height, uint16_t scan_length,
                      uint32_t data_bytes) {
  ScanLineWriter writer(picture, width, height, scan_length);
  uint8_t block[16384];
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
    if (writer.unpadded()) {
      next = decode_unpadded(next, end, writer);
      stored_ahead = true;
    }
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
