/*
 * Turns a run of palette frames into ZMBV packets, each coded against the frame that the call
 * before stored. encode() writes an uncompressed header, gathers the frame's payload in work_ and
 * has deflate_into() compress it behind the header. A key frame's payload is the palette and all
 * pixels; otherwise code_inter_frame() picks a vector for each block from its neighbours, recent
 * matches and the few found by probe(). Frames must be encoded in order, because previous_,
 * palette_, the vector lists and the zlib stream carry over to the next one.
 */
#include "host/capture/zmbv_encoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace host {

namespace {

// The frame header's flags, and what a key frame's header says of the stream.
constexpr uint8_t KEY_FRAME = 1;
constexpr uint8_t DELTA_PALETTE = 2;
constexpr uint8_t VERSION_HIGH = 0, VERSION_LOW = 1;
constexpr uint8_t ZLIB_COMPRESSION = 1;
constexpr uint8_t EIGHT_BITS_A_PIXEL = 4;

// Blocks spread over the screen where new vectors are searched for: eight rows, so that a band
// that one bank's worth of drawing changed holds one.
constexpr int PROBE_ROWS = 8;
constexpr int PROBE_COLUMNS = 3;
constexpr std::size_t RECENT_VECTORS = 4;

}  // namespace

// Block counts round up, so a partial block at the right or bottom edge is coded too: a width of
// 650 gives (650 + 15) / 16 = 41 blocks. The interval is at least 1 because encode() divides by
// it.
ZmbvEncoder::ZmbvEncoder(int width, int height, int key_interval, int zlib_level)
    : width_(width),
      height_(height),
      key_interval_(std::max(1, key_interval)),
      blocks_x_((width + BLOCK - 1) / BLOCK),
      blocks_y_((height + BLOCK - 1) / BLOCK),
      current_(static_cast<std::size_t>(width) * height),
      previous_(current_.size()),
      block_vectors_(static_cast<std::size_t>(blocks_x_) * blocks_y_) {
  ok_ = width > 0 && height > 0 && deflateInit(&zlib_, zlib_level) == Z_OK;
}

ZmbvEncoder::~ZmbvEncoder() {
  if (ok_) deflateEnd(&zlib_);
}

int ZmbvEncoder::difference(int x, int y, int width, int height, Vector v, int stop_above) const {
  const int from_x = x + v.dx, from_y = y + v.dy;
  if (from_x < 0 || from_y < 0 || from_x + width > width_ || from_y + height > height_) return INT_MAX;
  int differing = 0;
  for (int row = 0; row < height; ++row) {
    const uint8_t* now = current_.data() + static_cast<std::size_t>(y + row) * width_ + x;
    const uint8_t* before = previous_.data() + static_cast<std::size_t>(from_y + row) * width_ + from_x;
    if (std::memcmp(now, before, static_cast<std::size_t>(width)) == 0) continue;
    for (int i = 0; i < width; ++i) differing += now[i] != before[i];
    // A count above the bound is partial, since the remaining rows are skipped; it says only that
    // the vector is worse than the bound.
    if (differing > stop_above) return differing;
  }
  return differing;
}

// The best cost so far bounds the next comparison, so poor candidates are dropped after a few
// rows. Only a strictly smaller cost replaces the choice, which makes the candidates' order the
// tie-break.
ZmbvEncoder::Vector ZmbvEncoder::best_of(int x, int y, int width, int height, const std::vector<Vector>& candidates,
                                         int& cost) const {
  Vector best;
  cost = INT_MAX;
  for (const Vector v : candidates) {
    const int d = difference(x, y, width, height, v, cost);
    if (d < cost) {
      cost = d;
      best = v;
      if (cost == 0) break;
    }
  }
  return best;
}

bool ZmbvEncoder::search(int x, int y, int width, int height, Vector& found) const {
  // Up to 65 x 65 = 4225 vectors are compared, which is why only probe() calls this. The bound of
  // 0 ends each comparison at the first differing row.
  for (int dy = -SEARCH_RANGE; dy <= SEARCH_RANGE; ++dy) {
    for (int dx = -SEARCH_RANGE; dx <= SEARCH_RANGE; ++dx) {
      if (difference(x, y, width, height, {dx, dy}, 0) == 0) {
        found = {dx, dy};
        return true;
      }
    }
  }
  return false;
}

std::vector<ZmbvEncoder::Vector> ZmbvEncoder::probe() const {
  std::vector<Vector> found;
  std::vector<std::pair<int, int>> probes;
  for (int row = 0; row < PROBE_ROWS; ++row) {
    for (int column = 0; column < PROBE_COLUMNS; ++column) {
      // Probes sit at the middle of equal cells: 40 block columns give 6, 20 and 33, and 30 block
      // rows give 1, 5, 9 and so on to 28. On a small frame several cells can land on one block,
      // hence the duplicate check.
      const std::pair<int, int> at{(2 * column + 1) * blocks_x_ / (2 * PROBE_COLUMNS),
                                   (2 * row + 1) * blocks_y_ / (2 * PROBE_ROWS)};
      if (std::find(probes.begin(), probes.end(), at) == probes.end()) probes.push_back(at);
    }
  }
  for (const auto& [bx, by] : probes) {
    const int x = bx * BLOCK, y = by * BLOCK;
    const int width = std::min(BLOCK, width_ - x), height = std::min(BLOCK, height_ - y);
    if (difference(x, y, width, height, {}, 0) == 0) continue;  // unchanged
    bool known = false;
    for (const Vector v : found) known = known || difference(x, y, width, height, v, 0) == 0;
    for (const Vector v : recent_vectors_) known = known || difference(x, y, width, height, v, 0) == 0;
    Vector v;
    if (!known && search(x, y, width, height, v)) found.push_back(v);
  }
  return found;
}

void ZmbvEncoder::code_inter_frame(const uint8_t* pixels, const std::array<uint8_t, 768>& palette) {
  std::memcpy(current_.data(), pixels, current_.size());
  if (palette != palette_) {
    for (std::size_t i = 0; i < palette.size(); ++i) work_.push_back(palette[i] ^ palette_[i]);
  }
  // Each block's vector, doubled, its lowest bit saying an XOR follows; the table is padded to
  // whole 32-bit words.
  const std::size_t table_at = work_.size();
  const std::size_t blocks = block_vectors_.size();
  // The table is filled by index, because the XOR bytes appended behind it can move work_'s
  // storage. Three blocks need 6 bytes, padded to 8.
  work_.resize(table_at + ((blocks * 2 + 3) & ~std::size_t{3}), 0);
  const std::vector<Vector> found = probe();
  std::vector<Vector> vectors(blocks);
  std::vector<Vector> candidates;
  for (int by = 0; by < blocks_y_; ++by) {
    for (int bx = 0; bx < blocks_x_; ++bx) {
      const std::size_t block = static_cast<std::size_t>(by) * blocks_x_ + bx;
      const int x = bx * BLOCK, y = by * BLOCK;
      const int width = std::min(BLOCK, width_ - x), height = std::min(BLOCK, height_ - y);
      // The zero vector goes first, so it wins ties and there is always a candidate inside the
      // frame. The left and upper vectors are this frame's, already chosen in this scan;
      // block_vectors_ holds the frame before's until the loop ends.
      candidates.assign({Vector{}});
      if (bx > 0) candidates.push_back(vectors[block - 1]);
      if (by > 0) candidates.push_back(vectors[block - blocks_x_]);
      candidates.push_back(block_vectors_[block]);
      candidates.insert(candidates.end(), found.begin(), found.end());
      candidates.insert(candidates.end(), recent_vectors_.begin(), recent_vectors_.end());
      int cost = 0;
      const Vector v = best_of(x, y, width, height, candidates, cost);
      vectors[block] = v;
      // Doubled, a range of -32 to 32 still fits a signed byte. With dx = -3 and an inexact copy,
      // -6 | 1 is -5, stored as 0xFB.
      work_[table_at + block * 2] = static_cast<uint8_t>((v.dx * 2) | (cost != 0 ? 1 : 0));
      work_[table_at + block * 2 + 1] = static_cast<uint8_t>(v.dy * 2);
      if (cost == 0) {
        if (v != Vector{} && (recent_vectors_.empty() || recent_vectors_.front() != v)) {
          std::erase(recent_vectors_, v);
          recent_vectors_.insert(recent_vectors_.begin(), v);
          if (recent_vectors_.size() > RECENT_VECTORS) recent_vectors_.pop_back();
        }
        continue;
      }
      for (int row = 0; row < height; ++row) {
        const uint8_t* now = current_.data() + static_cast<std::size_t>(y + row) * width_ + x;
        const uint8_t* before = previous_.data() + static_cast<std::size_t>(y + v.dy + row) * width_ + x + v.dx;
        for (int i = 0; i < width; ++i) work_.push_back(now[i] ^ before[i]);
      }
    }
  }
  block_vectors_ = std::move(vectors);
}

bool ZmbvEncoder::deflate_into(std::vector<uint8_t>& packet) {
  zlib_.next_in = work_.data();
  zlib_.avail_in = static_cast<uInt>(work_.size());
  const std::size_t step = work_.size() / 2 + 1024;
  do {
    const std::size_t used = packet.size();
    packet.resize(used + step);
    zlib_.next_out = packet.data() + used;
    zlib_.avail_out = static_cast<uInt>(step);
    // The sync flush puts out everything pending for this frame while keeping the stream's history
    // for the next. Z_BUF_ERROR is no failure: it comes when the last round filled the output
    // exactly and nothing is left to write.
    const int result = deflate(&zlib_, Z_SYNC_FLUSH);
    packet.resize(used + step - zlib_.avail_out);
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
  } while (zlib_.avail_out == 0);
  return zlib_.avail_in == 0;
}

bool ZmbvEncoder::encode(const uint8_t* pixels, const std::array<uint8_t, 768>& palette, std::vector<uint8_t>& packet,
                         bool& key_frame) {
  packet.clear();
  work_.clear();
  if (!ok_) return false;
  key_frame = frame_number_ % key_interval_ == 0;
  ++frame_number_;
  if (key_frame) {
    packet = {KEY_FRAME, VERSION_HIGH, VERSION_LOW, ZLIB_COMPRESSION, EIGHT_BITS_A_PIXEL, BLOCK, BLOCK};
    // A fresh stream lets decoding start at this key frame with nothing from earlier packets.
    if (deflateReset(&zlib_) != Z_OK) return false;
    work_.assign(palette.begin(), palette.end());
    work_.insert(work_.end(), pixels, pixels + current_.size());
    std::fill(block_vectors_.begin(), block_vectors_.end(), Vector{});
    recent_vectors_.clear();
  } else {
    packet = {static_cast<uint8_t>(palette != palette_ ? DELTA_PALETTE : 0)};
    code_inter_frame(pixels, palette);
  }
  if (!deflate_into(packet)) {
    packet.clear();
    return false;
  }
  // Updated only once the packet is complete: code_inter_frame() needs the old pixels and palette
  // for its XORs.
  std::memcpy(previous_.data(), pixels, previous_.size());
  palette_ = palette;
  return true;
}

}  // namespace host
