// The copy of rows on its own, without the machine: built into the native tests and, for the
// page, into a WebAssembly test run under Node (tests/wasm), as each build copies rows its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/memory.h"

namespace {

// Bytes that differ from their neighbours and from those one row away, so that a row or a gap
// moved by a byte or taken from another row shows.
std::vector<uint8_t> pattern(std::size_t bytes, uint32_t seed) {
  std::vector<uint8_t> out(bytes);
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>((i * 2654435761u + seed) >> 13);
  return out;
}

// Every row lands at its place and the destination's bytes between and around the rows keep
// theirs, for rows of one stride with gaps of every width around those the page moves in bulk,
// rows in one piece and in many, at several alignments of both sides. The source ends with its
// last row, so that a read past it shows under the address sanitizer.
TEST(RowCopies, EveryRowLandsAndTheBytesBetweenRowsKeepTheirs) {
  struct Case {
    std::size_t stride, width;
  };
  const Case cases[] = {
      {640, 640}, {640, 639}, {640, 625}, {640, 624}, {640, 623}, {640, 610}, {640, 609},
      {640, 608}, {640, 607}, {640, 576}, {48, 16},   {32, 16},   {20, 20},   {40, 17},
  };
  for (const Case& c : cases) {
    for (const std::size_t rows : {1u, 2u, 3u, 10u, 127u, 128u, 129u, 400u}) {
      for (const std::size_t target_at : {0u, 1u, 15u, 48u, 63u}) {
        for (const std::size_t source_at : {target_at, (target_at + 15) % 64, (target_at + 33) % 64}) {
          const std::size_t span = (rows - 1) * c.stride + c.width;
          const std::vector<uint8_t> source_bytes = pattern(source_at + span, 1);
          std::vector<uint8_t> expected = pattern(64 + span + 64, 7), copied = expected;
          for (std::size_t r = 0; r < rows; ++r) {
            std::copy_n(&source_bytes[source_at + r * c.stride], c.width, &expected[target_at + r * c.stride]);
          }
          pc::dev::copy_rows(&copied[target_at], c.stride, &source_bytes[source_at], c.stride, c.width, rows);
          ASSERT_EQ(copied, expected) << "stride " << c.stride << " width " << c.width << " rows " << rows
                                      << " at " << target_at << " from " << source_at;
        }
      }
    }
  }
}

// Rows of different strides, as the screen's rows read into a compact image.
TEST(RowCopies, RowsOfTwoStridesLandAtTheirOwn) {
  constexpr std::size_t ROWS = 130, FROM_STRIDE = 640;
  for (const std::size_t to_stride : {610u, 611u, 700u}) {
    for (const std::size_t width : {16u, 150u, 610u}) {
      const std::vector<uint8_t> source = pattern((ROWS - 1) * FROM_STRIDE + width, 3);
      std::vector<uint8_t> expected = pattern(ROWS * to_stride + 64, 9), copied = expected;
      for (std::size_t r = 0; r < ROWS; ++r) std::copy_n(&source[r * FROM_STRIDE], width, &expected[5 + r * to_stride]);
      pc::dev::copy_rows(&copied[5], to_stride, source.data(), FROM_STRIDE, width, ROWS);
      ASSERT_EQ(copied, expected) << "stride " << to_stride << " width " << width;
    }
  }
}

// One buffer as both sides, the rows moved one after another as a row at a time would move them:
// rows that lie in the gaps between their source's rows (the spans overlap though no two rows
// do), and rows stored one row below their source, so that each row reads what the row before it
// stored.
TEST(RowCopies, RowsOverlappingTheirSourceMoveOneAfterAnother) {
  struct Case {
    std::size_t stride, width, rows, apart;
  };
  const Case cases[] = {{48, 16, 400, 16}, {48, 16, 400, 24}, {48, 16, 400, 32}, {640, 610, 40, 640}, {640, 640, 40, 640}};
  for (const Case& c : cases) {
    std::vector<uint8_t> expected = pattern(c.apart + c.stride * c.rows, 5), copied = expected;
    for (std::size_t r = 0; r < c.rows; ++r) {
      std::copy_n(&expected[r * c.stride], c.width, &expected[c.apart + r * c.stride]);
    }
    pc::dev::copy_rows(&copied[c.apart], c.stride, copied.data(), c.stride, c.width, c.rows);
    ASSERT_EQ(copied, expected) << "stride " << c.stride << " width " << c.width << " apart " << c.apart;
  }
}

}  // namespace
