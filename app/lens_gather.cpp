// The lens's source map and the frame that gathers through it.
#include "app/lens_gather.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/lens_tables.h"
#include "app/lens_walks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LOUPE_LENS_SHUFFLES 1
#define LOUPE_SHUFFLE_TARGET __attribute__((target("ssse3")))
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define LOUPE_LENS_SHUFFLES 1
#define LOUPE_SHUFFLE_TARGET
#endif

namespace {

#ifdef LOUPE_LENS_SHUFFLES
// Sixteen bytes in a vector register, and the few operations the spread needs: SSSE3 on x86
// (SSE2 alone has no byte shuffle by a register), WebAssembly's SIMD in the browser. A shuffle
// gives 0 for a pick with its top bit set on both.
#if defined(__wasm_simd128__)
using Bytes16 = v128_t;
inline Bytes16 load16(const uint8_t* p) { return wasm_v128_load(p); }
inline void store16(uint8_t* p, Bytes16 v) { wasm_v128_store(p, v); }
inline Bytes16 shuffle16(Bytes16 table, Bytes16 picks) { return wasm_i8x16_swizzle(table, picks); }
// Each byte of `pixels`, or of `own` where that byte of `pixels` is 0.
inline Bytes16 over16(Bytes16 pixels, Bytes16 own) {
  return wasm_v128_or(pixels, wasm_v128_and(wasm_i8x16_eq(pixels, wasm_i8x16_splat(0)), own));
}
#else
using Bytes16 = __m128i;
LOUPE_SHUFFLE_TARGET inline Bytes16 load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
LOUPE_SHUFFLE_TARGET inline void store16(uint8_t* p, Bytes16 v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
LOUPE_SHUFFLE_TARGET inline Bytes16 shuffle16(Bytes16 table, Bytes16 picks) { return _mm_shuffle_epi8(table, picks); }
LOUPE_SHUFFLE_TARGET inline Bytes16 over16(Bytes16 pixels, Bytes16 own) {
  return _mm_or_si128(pixels, _mm_and_si128(_mm_cmpeq_epi8(pixels, _mm_setzero_si128()), own));
}
#endif
#endif

constexpr uint32_t SPREAD = 16;  // lens pixels spread by one shuffle

// What the map holds for each lens row.
struct RowPlan {
  uint16_t first = 0;           // the first column the circle keeps
  uint16_t end = 0;             // one past the last
  uint16_t distinct_count = 0;  // distinct source pixels of the kept columns
  uint16_t spread_count = 0;    // shuffles that make the row
  uint16_t segment_count = 0;   // runs and scattered stretches of the distinct pixels
  uint32_t distinct_at = 0;     // where the row's distinct source offsets begin
  uint32_t spread_at = 0;       // where the row's shuffles begin
  uint32_t segment_at = 0;      // where the row's segments begin
};

// The distinct pixels of a row in order, as stretches: a run of RUN_LENGTH or more consecutive
// source pixels (copied as a block, eight or sixteen at a time) or a stretch of others (gathered
// one by one). The top bit marks a run; the rest is the number of pixels.
constexpr uint16_t RUN = 0x8000;
constexpr uint32_t RUN_LENGTH = 8;

// A shuffle: sixteen lens pixels from column `column` on, byte q being distinct pixel
// base + pick[q] of the row, or 0 where pick[q] has its top bit set (outside the circle).
struct Spread {
  uint16_t column;
  uint16_t base;
};

// The parts of the map, each at a multiple of 16 bytes: every lens pixel's source offset (row
// after row), the row plans, the distinct offsets, the shuffles and their picks.
template <typename Offset>
struct MapLayout {
  explicit MapLayout(uint16_t n) {
    const uint32_t pixels = uint32_t{n} * n;
    const uint32_t spreads = uint32_t{n} * (n / SPREAD + 1);
    constexpr uint32_t OFFSET_BYTES = sizeof(Offset);
    plans_at = round_up(pixels * OFFSET_BYTES);
    distinct_at = round_up(plans_at + n * static_cast<uint32_t>(sizeof(RowPlan)));
    spreads_at = round_up(distinct_at + pixels * OFFSET_BYTES);
    picks_at = round_up(spreads_at + spreads * static_cast<uint32_t>(sizeof(Spread)));
    segments_at = round_up(picks_at + spreads * SPREAD);
    bytes = segments_at + pixels * 2;
  }
  static uint32_t round_up(uint32_t at) { return (at + 15u) & ~15u; }

  uint32_t plans_at, distinct_at, spreads_at, picks_at, segments_at, bytes;
};

template <typename Offset>
struct MapParts {
  MapParts(uint8_t* map, uint16_t n)
      : layout(n),
        offsets(reinterpret_cast<Offset*>(map)),
        plans(reinterpret_cast<RowPlan*>(map + layout.plans_at)),
        distinct(reinterpret_cast<Offset*>(map + layout.distinct_at)),
        spreads(reinterpret_cast<Spread*>(map + layout.spreads_at)),
        picks(map + layout.picks_at),
        segments(reinterpret_cast<uint16_t*>(map + layout.segments_at)) {}

  MapLayout<Offset> layout;
  Offset* offsets;
  RowPlan* plans;
  Offset* distinct;
  Spread* spreads;
  uint8_t* picks;
  uint16_t* segments;
};

// Columns half - w .. half + w - 1 of row i, w = trunc(half x semicircle): what the circle keeps.
void kept_columns(uint32_t i, uint16_t n, uint16_t half, uint16_t& first, uint16_t& end) {
  const uint16_t w = truncated_product(half, semicircle_table[profile_index(i, n)]);
  first = static_cast<uint16_t>(half - w);
  end = static_cast<uint16_t>(half + w);
}

// The shuffles of one row: windows of sixteen columns inside the lens from the first kept column
// on, the last one moved back to end at the row's last kept column (it shows some pixels again,
// with the same values). distinct_index[j] is the distinct pixel that column j shows.
template <typename Offset>
void plan_spreads(const MapParts<Offset>& parts, RowPlan& plan, uint32_t& spread_total,
                  const uint16_t* distinct_index, uint16_t n) {
  plan.spread_at = spread_total;
  if (plan.end <= plan.first) return;
  for (uint32_t next = plan.first;; next += SPREAD) {
    uint32_t column = next;
    if (column + SPREAD > plan.end) column = plan.end >= SPREAD ? plan.end - SPREAD : 0;
    column = std::min<uint32_t>(column, n - SPREAD);
    const uint32_t first_kept = std::max<uint32_t>(column, plan.first);
    const uint16_t base = distinct_index[first_kept];
    uint8_t* pick = parts.picks + spread_total * SPREAD;
    for (uint32_t q = 0; q < SPREAD; ++q) {
      const uint32_t j = column + q;
      const bool kept = j >= plan.first && j < plan.end;
      assert(!kept || static_cast<uint32_t>(distinct_index[j] - base) < SPREAD);
      pick[q] = kept ? static_cast<uint8_t>(distinct_index[j] - base) : uint8_t{0x80};
    }
    parts.spreads[spread_total++] = Spread{static_cast<uint16_t>(column), base};
    ++plan.spread_count;
    if (column + SPREAD >= plan.end) break;
  }
}

// The stretches of a row's distinct pixels: runs where RUN_LENGTH or more source offsets follow
// one another, the others between them.
template <typename Offset>
void plan_segments(const MapParts<Offset>& parts, RowPlan& plan, uint32_t& segment_total) {
  plan.segment_at = segment_total;
  const Offset* offsets = parts.distinct + plan.distinct_at;
  const auto add = [&](uint32_t count, uint16_t kind) {
    if (count == 0) return;
    parts.segments[segment_total++] = static_cast<uint16_t>(count | kind);
    ++plan.segment_count;
  };
  uint32_t scattered_from = 0;
  for (uint32_t k = 0; k < plan.distinct_count;) {
    uint32_t end = k + 1;
    while (end < plan.distinct_count && offsets[end] == offsets[end - 1] + 1) ++end;
    if (end - k >= RUN_LENGTH) {
      add(k - scattered_from, 0);
      add(end - k, RUN);
      scattered_from = end;
    }
    k = end;
  }
  add(plan.distinct_count - scattered_from, 0);
}

// Gathers the pixels at the given offsets of the block: to[k] = block[offsets[k]].
template <typename Offset>
inline void gather(const uint8_t* __restrict block, const Offset* __restrict offsets,
                   uint8_t* __restrict to, uint32_t count) {
#pragma GCC unroll 8
  for (uint32_t k = 0; k < count; ++k) to[k] = block[offsets[k]];
}

// A run's count pixels from the block at `from`, count >= RUN_LENGTH: blocks of sixteen (or
// eight), the last one moved back to end with the run; it writes some pixels twice, with the
// same values, and reads nothing outside the run.
inline void copy_run(const uint8_t* __restrict from, uint8_t* __restrict to, uint32_t count) {
  if (count < 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
    return;
  }
  uint32_t k = 0;
  for (; k + 16 <= count; k += 16) std::memcpy(to + k, from + k, 16);
  if (k < count) std::memcpy(to + count - 16, from + count - 16, 16);
}

// The row's distinct pixels, stretch by stretch.
template <typename Offset>
inline void gather_distinct(const MapParts<Offset>& parts, const RowPlan& plan, const uint8_t* __restrict save,
                            uint8_t* __restrict to) {
  const Offset* offsets = parts.distinct + plan.distinct_at;
  const uint16_t* segment = parts.segments + plan.segment_at;
  for (uint32_t k = 0, s = 0; s < plan.segment_count; ++s) {
    const uint32_t count = segment[s] & ~RUN;
    if (segment[s] & RUN) {
      copy_run(save + offsets[k], to + k, count);
    } else {
      gather(save, offsets + k, to + k, count);
    }
    k += count;
  }
}

// out[j] = the lens pixel, or where it is 0 (transparent) the block's own pixel: a select
// without a branch, which the compiler does sixteen bytes at a time.
inline void put_over_block(const uint8_t* __restrict lens_row, const uint8_t* __restrict under,
                           uint8_t* __restrict out, uint32_t count) {
  for (uint32_t j = 0; j < count; ++j) {
    const uint8_t pixel = lens_row[j], own = under[j];
    out[j] = static_cast<uint8_t>(pixel | (own & (0u - (pixel == 0))));
  }
}

// The frame pixel by pixel: each kept column gathered through its own offset, and put where it
// lies inside the buffer.
template <typename Offset>
void gather_each_pixel(const MapParts<Offset>& parts, const uint8_t* save, uint8_t* lens,
                       uint8_t* block_in_buffer, uint32_t stride, uint16_t n, uint32_t columns,
                       uint32_t rows) {
  for (uint32_t row = 0; row < n; ++row) {
    const RowPlan& plan = parts.plans[row];
    const uint32_t first = plan.first;
    const uint32_t count = plan.end > plan.first ? plan.end - first : 0;
    uint8_t* lens_row = lens + row * n + first;
    gather(save, parts.offsets + row * n + first, lens_row, count);
    if (row >= rows || first >= columns) continue;
    const uint32_t shown = std::min(count, columns - first);
    put_over_block(lens_row, save + row * n + first, block_in_buffer + row * stride + first, shown);
  }
}

#ifdef LOUPE_LENS_SHUFFLES
// The frame with shuffles: each row's distinct pixels gathered, then spread sixteen at a time and
// put over the block in the same registers.
template <typename Offset>
LOUPE_SHUFFLE_TARGET void gather_and_spread(const MapParts<Offset>& parts, const uint8_t* save, uint8_t* lens,
                                            uint8_t* block_in_buffer, uint32_t stride, uint16_t n) {
  // A shuffle reads sixteen bytes from its base on, past the row's last distinct pixel.
  alignas(16) uint8_t distinct[GATHER_MAX_SIZE + SPREAD] = {};
  for (uint32_t row = 0; row < n; ++row) {
    const RowPlan& plan = parts.plans[row];
    gather_distinct(parts, plan, save, distinct);
    uint8_t* lens_row = lens + row * n;
    const uint8_t* under = save + row * n;
    uint8_t* out = block_in_buffer + row * stride;
    for (uint32_t s = plan.spread_at; s < plan.spread_at + plan.spread_count; ++s) {
      const Spread spread = parts.spreads[s];
      const Bytes16 pixels = shuffle16(load16(distinct + spread.base), load16(parts.picks + s * SPREAD));
      store16(lens_row + spread.column, pixels);
      store16(out + spread.column, over16(pixels, load16(under + spread.column)));
    }
  }
}
#endif

bool shuffles_available() {
#if defined(__wasm_simd128__)
  return true;  // the module is built for it
#elif defined(LOUPE_LENS_SHUFFLES)
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

}  // namespace

bool lens_gather_shuffles = shuffles_available();

namespace {

// Up to this size every source offset in the block fits 16 bits; larger lenses use 32.
constexpr uint16_t SHORT_OFFSETS_MAX_SIZE = 256;

// The column walks give each stretched pixel's offset in the block; each row walk then picks its
// row's offsets, which are grouped by the source column they come from.
template <typename Offset>
void build_map(uint8_t* map, uint16_t n, uint16_t half, uint16_t source_span) {
  const MapParts<Offset> parts(map, n);
  for (uint32_t column = 0; column < n; ++column) {
    LensColumnWalk walk(column, n, half, source_span);
    for (uint32_t row = 0; row < n; ++row) {
      parts.offsets[row * n + column] = static_cast<Offset>(walk.next() * n + column);
    }
  }
  Offset stretched[GATHER_MAX_SIZE];
  uint16_t source_column[GATHER_MAX_SIZE];
  uint16_t distinct_index[GATHER_MAX_SIZE];
  uint32_t distinct_total = 0, spread_total = 0, segment_total = 0;
  for (uint32_t row = 0; row < n; ++row) {
    Offset* offsets = parts.offsets + row * n;
    std::copy(offsets, offsets + n, stretched);
    LensRowWalk walk(row, n, half, source_span);
    for (uint32_t j = 0; j < n; ++j) {
      source_column[j] = static_cast<uint16_t>(walk.next());
      offsets[j] = stretched[source_column[j]];
    }
    RowPlan& plan = parts.plans[row];
    plan = RowPlan{};
    kept_columns(row, n, half, plan.first, plan.end);
    plan.distinct_at = distinct_total;
    for (uint32_t j = plan.first; j < plan.end; ++j) {
      if (j == plan.first || source_column[j] != source_column[j - 1]) {
        parts.distinct[distinct_total + plan.distinct_count++] = offsets[j];
      }
      distinct_index[j] = static_cast<uint16_t>(plan.distinct_count - 1);
    }
    distinct_total += plan.distinct_count;
    plan_segments(parts, plan, segment_total);
    if (n >= SPREAD) plan_spreads(parts, plan, spread_total, distinct_index, n);
  }
}

template <typename Offset>
void gather_through(const uint8_t* map, const uint8_t* save, uint8_t* lens_image, uint8_t* block_in_buffer,
                    uint32_t stride, uint16_t n, uint32_t columns, uint32_t rows) {
  const MapParts<Offset> parts(const_cast<uint8_t*>(map), n);
#ifdef LOUPE_LENS_SHUFFLES
  // The shuffles write whole windows of sixteen: only for a square wholly inside the buffer.
  if (lens_gather_shuffles && n >= SPREAD && columns == n && rows == n) {
    gather_and_spread(parts, save, lens_image, block_in_buffer, stride, n);
    return;
  }
#endif
  gather_each_pixel(parts, save, lens_image, block_in_buffer, stride, n, columns, rows);
}

}  // namespace

uint32_t lens_source_map_bytes(uint16_t n) {
  return n <= SHORT_OFFSETS_MAX_SIZE ? MapLayout<uint16_t>(n).bytes : MapLayout<uint32_t>(n).bytes;
}

void build_lens_source_map(uint8_t* map, uint8_t* lens_image, uint16_t n, uint16_t half,
                           uint16_t source_span) {
  assert(n <= GATHER_MAX_SIZE);
  if (n <= SHORT_OFFSETS_MAX_SIZE) {
    build_map<uint16_t>(map, n, half, source_span);
  } else {
    build_map<uint32_t>(map, n, half, source_span);
  }
  std::memset(lens_image, 0, uint32_t{n} * n);
}

void gather_lens(const uint8_t* map, const uint8_t* save, uint8_t* lens_image,
                 uint8_t* block_in_buffer, uint32_t stride, uint16_t n, uint32_t columns,
                 uint32_t rows) {
  if (n <= SHORT_OFFSETS_MAX_SIZE) {
    gather_through<uint16_t>(map, save, lens_image, block_in_buffer, stride, n, columns, rows);
  } else {
    gather_through<uint32_t>(map, save, lens_image, block_in_buffer, stride, n, columns, rows);
  }
}
