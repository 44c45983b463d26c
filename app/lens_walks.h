// The convex lens's two walks, one output pixel at a time: down a column of the saved block (the
// column pass) and along a row of the stretched image (the row pass). Each keeps its running
// single-precision sum exactly as the passes define it, so the source map built from them at a
// change of size or zoom, and the large lens's passes that use them per frame, give the same
// image at every optimisation level.
#pragma once

#include <algorithm>
#include <cstdint>

#include "app/lens_tables.h"

// Source rows (or columns) that row or column i of an n x n lens shows: fewer towards the rim.
inline uint16_t lens_length(uint32_t i, uint16_t n, uint16_t source_span) {
  return truncated_product(source_span, semicircle_table[profile_index(i, n)]);
}

// Column i shows its len source rows from half - len / 2 downwards, spread over all n rows: the
// source row moves on by one whenever the integer part of the running sum changes. The row stays
// inside the block even where n - 1 rounded additions carry a very large lens's sum past it.
class LensColumnWalk {
 public:
  LensColumnWalk(uint32_t i, uint16_t n, uint16_t half, uint16_t source_span)
      : step_(static_cast<float>(lens_length(i, n, source_span)) / static_cast<float>(n)),
        row_(static_cast<uint16_t>(half - lens_length(i, n, source_span) / 2)),
        last_row_(n - 1u) {}

  // The source row of the next output row, from output row 0 on.
  uint32_t next() {
    const uint16_t t = truncated_sum(sum_);
    if (t != previous_) {
      previous_ = t;
      if (row_ < last_row_) ++row_;
    }
    sum_ = sum_ + step_;
    return row_;
  }

 private:
  float sum_ = 0.0f;
  float step_;
  uint16_t previous_ = 0;
  uint32_t row_;
  uint32_t last_row_;
};

// Row i shows its len columns of the stretched image from half - len / 2 onwards, spread over all
// n columns. Unlike the column walk, the sum starts at the first column itself, which rounds
// slightly differently.
class LensRowWalk {
 public:
  LensRowWalk(uint32_t i, uint16_t n, uint16_t half, uint16_t source_span)
      : position_(static_cast<float>(static_cast<uint16_t>(half - lens_length(i, n, source_span) / 2))),
        step_(static_cast<float>(lens_length(i, n, source_span)) / static_cast<float>(n)),
        last_column_(n - 1u) {}

  // The stretched image's column for the next output column, from output column 0 on.
  uint32_t next() {
    const uint32_t column = static_cast<uint32_t>(static_cast<int32_t>(position_));
    position_ = position_ + step_;
    return std::min(column, last_column_);
  }

 private:
  float position_;
  float step_;
  uint32_t last_column_;
};
