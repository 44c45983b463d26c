// An encoder for ZMBV video at 8 bits a pixel: what a palette screen needs to be stored exactly
// and small. A key frame holds the palette and every pixel; the frames between hold, for each
// 16 x 16 block, a motion vector into the frame before and, where that copy is not exact, the
// block's XOR with it; one zlib stream runs from a key frame to the next, so what repeats across
// frames costs little too. FFmpeg decodes it (and muxes it into Matroska or AVI).
//
// FFmpeg's own encoder searches every vector of a square around each block, which at the
// demonstration's scroll of 20 pixels a frame takes longer than a refresh. This one tries, for
// each block, the vectors the screen is likely to have: none, the block to the left's, the block
// above's, the block's own in the frame before, the last few that copied a block exactly, and
// those found in this frame by searching 32 pixels each way at two dozen blocks spread over the
// screen (that is how a new scroll direction is found after the view bounces).
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace host {

class ZmbvEncoder {
 public:
  static constexpr int BLOCK = 16;
  static constexpr int SEARCH_RANGE = 32;

  // `key_interval`: a key frame every so many frames (the first frame is always one).
  ZmbvEncoder(int width, int height, int key_interval, int zlib_level);
  ~ZmbvEncoder();
  ZmbvEncoder(const ZmbvEncoder&) = delete;
  ZmbvEncoder& operator=(const ZmbvEncoder&) = delete;

  bool ok() const { return ok_; }

  // Codes one frame: `pixels` width x height colour indices, `palette` 256 RGB triples. Returns
  // false only when zlib fails; `packet` then holds nothing.
  bool encode(const uint8_t* pixels, const std::array<uint8_t, 768>& palette, std::vector<uint8_t>& packet,
              bool& key_frame);

 private:
  struct Vector {
    int dx = 0, dy = 0;
    bool operator==(const Vector&) const = default;
  };

  // How many bytes of the block at (x, y) differ from the frame before at the vector; 0 is an
  // exact copy. A vector whose block leaves the frame counts as no match.
  int difference(int x, int y, int width, int height, Vector v, int stop_above) const;
  // Of the candidates, the vector whose copy differs least, and by how much.
  Vector best_of(int x, int y, int width, int height, const std::vector<Vector>& candidates, int& cost) const;
  // A vector that copies the block exactly, searched for within SEARCH_RANGE.
  bool search(int x, int y, int width, int height, Vector& found) const;
  // The exact vectors new in this frame, searched for at a few blocks spread over the screen.
  std::vector<Vector> probe() const;
  void code_inter_frame(const uint8_t* pixels, const std::array<uint8_t, 768>& palette);
  bool deflate_into(std::vector<uint8_t>& packet);

  int width_, height_, key_interval_;
  int blocks_x_, blocks_y_;
  bool ok_ = false;
  z_stream zlib_{};
  int frame_number_ = 0;
  std::vector<uint8_t> current_, previous_;
  std::array<uint8_t, 768> palette_{};
  std::vector<Vector> block_vectors_;    // this frame's, then the frame before's
  std::vector<Vector> recent_vectors_;    // the exact vectors used last, newest first
  std::vector<uint8_t> work_;             // what goes through zlib for this frame
};

}  // namespace host
