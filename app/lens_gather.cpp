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
inline Bytes16 or16(Bytes16 a, Bytes16 b) { return wasm_v128_or(a, b); }
// Each byte of `pixels`, or of `own` where that byte of `pixels` is 0.
inline Bytes16 over16(Bytes16 pixels, Bytes16 own) {
  return wasm_v128_or(pixels, wasm_v128_and(wasm_i8x16_eq(pixels, wasm_i8x16_splat(0)), own));
}
#else
using Bytes16 = __m128i;
LOUPE_SHUFFLE_TARGET inline Bytes16 load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
LOUPE_SHUFFLE_TARGET inline void store16(uint8_t* p, Bytes16 v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
LOUPE_SHUFFLE_TARGET inline Bytes16 shuffle16(Bytes16 table, Bytes16 picks) { return _mm_shuffle_epi8(table, picks); }
LOUPE_SHUFFLE_TARGET inline Bytes16 or16(Bytes16 a, Bytes16 b) { return _mm_or_si128(a, b); }
LOUPE_SHUFFLE_TARGET inline Bytes16 over16(Bytes16 pixels, Bytes16 own) {
  return _mm_or_si128(pixels, _mm_and_si128(_mm_cmpeq_epi8(pixels, _mm_setzero_si128()), own));
}
#endif
#endif

constexpr uint32_t SPREAD = 16;  // lens pixels made by one window of shuffles

// A window covers its sixteen lens pixels with this many loads of sixteen consecutive source
// pixels at most; a row that needs more is gathered pixel by pixel.
constexpr uint32_t MAX_LOADS = 4;

// What the map holds for each lens row.
struct RowPlan {
  uint16_t first = 0;         // the first column the circle keeps
  uint16_t end = 0;           // one past the last
  uint16_t window_count = 0;  // windows of sixteen columns that make the row
  bool by_pixels = false;     // a window needs more than MAX_LOADS loads: pixel by pixel
};

// The windows of a band of rows are kept in groups by how many loads they take, those of one load
// first, so that a frame makes each group in a loop of its own that branches neither on the count
// nor from row to row (the windows make disjoint pixels, or the same pixels alike). A band is a
// few rows (54 of the demo's lens, 16 of a 512 pixel one): few enough that its part of the block,
// of the lens image and of the buffer stays in the first-level cache while the band's four loops
// pass over it. Larger bands make the large lenses slower than a loop a row.
struct WindowGroup {
  uint32_t record_at;  // where the group's records begin
  uint32_t count;
};

// A window's record: its first pixel in the lens image (row x n + column), its row, and the
// first source offset of each load, then the picks of its loads, sixteen each. A frame walks
// one pointer through a group's records.
template <typename Offset>
struct WindowHead {
  uint32_t place;
  uint16_t row;
  Offset starts[MAX_LOADS];
};

inline constexpr uint32_t round_up16(uint32_t at) { return (at + 15u) & ~15u; }

// The picks begin at a multiple of 16 bytes after the head.
template <typename Offset>
inline constexpr uint32_t HEAD_BYTES = round_up16(sizeof(WindowHead<Offset>));

template <typename Offset>
inline constexpr uint32_t record_bytes(uint32_t loads) { return HEAD_BYTES<Offset> + loads * SPREAD; }

// Lens pixels in a band of rows, at most (a band has at least one row).
constexpr uint32_t BAND_PIXELS = 8192;

// The parts of the map, each at a multiple of 16 bytes: every lens pixel's source offset (row
// after row), the row plans, the window groups of each band and the windows' records.
template <typename Offset>
struct MapLayout {
  explicit MapLayout(uint16_t n)
      : band_rows(std::max<uint32_t>(1, BAND_PIXELS / std::max<uint32_t>(n, 1))),
        bands((n + band_rows - 1) / band_rows) {
    const uint32_t pixels = uint32_t{n} * n;
    const uint32_t windows = uint32_t{n} * (n / SPREAD + 1);
    plans_at = round_up16(pixels * static_cast<uint32_t>(sizeof(Offset)));
    groups_at = round_up16(plans_at + n * static_cast<uint32_t>(sizeof(RowPlan)));
    records_at = round_up16(groups_at + bands * MAX_LOADS * static_cast<uint32_t>(sizeof(WindowGroup)));
    bytes = records_at + windows * record_bytes<Offset>(MAX_LOADS);
  }

  uint32_t band_rows, bands;
  uint32_t plans_at = 0, groups_at = 0, records_at = 0, bytes = 0;
};

template <typename Offset>
struct MapParts {
  MapParts(uint8_t* map, uint16_t n)
      : layout(n),
        offsets(reinterpret_cast<Offset*>(map)),
        plans(reinterpret_cast<RowPlan*>(map + layout.plans_at)),
        groups(reinterpret_cast<WindowGroup*>(map + layout.groups_at)),
        records(map + layout.records_at) {}

  MapLayout<Offset> layout;
  Offset* offsets;
  RowPlan* plans;
  WindowGroup* groups;  // band after band, windows of one load, of two, ...
  uint8_t* records;
};

// At most this many windows make a row.
constexpr uint32_t MAX_ROW_WINDOWS = GATHER_MAX_SIZE / SPREAD + 1;

// Columns half - w .. half + w - 1 of row i, w = trunc(half x semicircle): what the circle keeps.
void kept_columns(uint32_t i, uint16_t n, uint16_t half, uint16_t& first, uint16_t& end) {
  const uint16_t w = truncated_product(half, semicircle_table[profile_index(i, n)]);
  first = static_cast<uint16_t>(half - w);
  end = static_cast<uint16_t>(half + w);
}

// The first column of each window of a row: sixteen columns inside the lens from the first kept
// column on, the last one moved back to end at the row's last kept column (it makes some pixels
// again, with the same values).
void plan_windows(RowPlan& plan, uint16_t* columns, uint16_t n) {
  if (plan.end <= plan.first) return;
  for (uint32_t next = plan.first;; next += SPREAD) {
    uint32_t column = next;
    if (column + SPREAD > plan.end) column = plan.end >= SPREAD ? plan.end - SPREAD : 0;
    column = std::min<uint32_t>(column, n - SPREAD);
    columns[plan.window_count++] = static_cast<uint16_t>(column);
    if (column + SPREAD >= plan.end) break;
  }
}

// The fewest loads that cover one window's source offsets (those of its kept columns): each
// begins at the smallest offset not yet covered (or early enough that its sixteen bytes end inside
// the block) and covers the fifteen after it. Returns their count; it stops at MAX_LOADS + 1.
template <typename Offset>
uint32_t cover_window(const Offset* row_offsets, const RowPlan& plan, uint32_t column, uint32_t block_bytes,
                      Offset* starts) {
  Offset sorted[SPREAD];
  uint32_t count = 0;
  for (uint32_t j = std::max<uint32_t>(column, plan.first); j < std::min<uint32_t>(column + SPREAD, plan.end); ++j) {
    sorted[count++] = row_offsets[j];
  }
  std::sort(sorted, sorted + count);
  uint32_t loads = 0;
  for (uint32_t k = 0; k < count && loads <= MAX_LOADS;) {
    const uint32_t start = std::min<uint32_t>(sorted[k], block_bytes - SPREAD);
    starts[loads++] = static_cast<Offset>(start);
    while (k < count && sorted[k] < start + SPREAD) ++k;
  }
  return loads;
}

// One window's record: its column, its loads' first offsets and each load's sixteen picks.
template <typename Offset>
void write_record(uint8_t* record, const Offset* row_offsets, const RowPlan& plan, uint32_t row, uint32_t column,
                  uint16_t n, const Offset* starts, uint32_t loads) {
  WindowHead<Offset> head{row * n + column, static_cast<uint16_t>(row), {}};
  std::copy(starts, starts + loads, head.starts);
  std::memcpy(record, &head, sizeof head);
  for (uint32_t load = 0; load < loads; ++load) {
    uint8_t* pick = record + HEAD_BYTES<Offset> + load * SPREAD;
    for (uint32_t q = 0; q < SPREAD; ++q) {
      const uint32_t j = column + q;
      const auto covers = [&](uint32_t by) { return uint32_t{row_offsets[j]} - starts[by] < SPREAD; };
      // Each kept pixel is picked by the first load that covers it; the others pick nothing.
      bool picked = j >= plan.first && j < plan.end && covers(load);
      for (uint32_t earlier = 0; picked && earlier < load; ++earlier) picked = !covers(earlier);
      pick[q] = picked ? static_cast<uint8_t>(row_offsets[j] - starts[load]) : uint8_t{0x80};
    }
  }
}

// The fewest loads of each of the row's windows (their first offsets in `starts`); false where a
// window needs more than MAX_LOADS: the row goes pixel by pixel.
template <typename Offset>
bool cover_row(const RowPlan& plan, const Offset* row_offsets, const uint16_t* windows, uint16_t n,
               Offset (*starts)[MAX_LOADS + 1], uint32_t* loads) {
  for (uint32_t w = 0; w < plan.window_count; ++w) {
    loads[w] = cover_window(row_offsets, plan, windows[w], uint32_t{n} * n, starts[w]);
    if (loads[w] > MAX_LOADS) return false;
  }
  return true;
}

// Gathers the pixels at the given offsets of the block: to[k] = block[offsets[k]].
template <typename Offset>
inline void gather(const uint8_t* __restrict block, const Offset* __restrict offsets,
                   uint8_t* __restrict to, uint32_t count) {
#pragma GCC unroll 8
  for (uint32_t k = 0; k < count; ++k) to[k] = block[offsets[k]];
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

// One row pixel by pixel: each kept column gathered through its own offset, and put where it
// lies inside the buffer (its first `columns` columns, none for a row past `rows`).
template <typename Offset>
void gather_row_pixels(const MapParts<Offset>& parts, uint32_t row, const uint8_t* save, uint8_t* lens,
                       uint8_t* block_in_buffer, uint32_t stride, uint16_t n, uint32_t columns, uint32_t rows) {
  const RowPlan& plan = parts.plans[row];
  const uint32_t first = plan.first;
  const uint32_t count = plan.end > plan.first ? plan.end - first : 0;
  uint8_t* lens_row = lens + row * n + first;
  gather(save, parts.offsets + row * n + first, lens_row, count);
  if (row >= rows || first >= columns) return;
  const uint32_t shown = std::min(count, columns - first);
  put_over_block(lens_row, save + row * n + first, block_in_buffer + row * stride + first, shown);
}

template <typename Offset>
void gather_each_pixel(const MapParts<Offset>& parts, const uint8_t* save, uint8_t* lens,
                       uint8_t* block_in_buffer, uint32_t stride, uint16_t n, uint32_t columns,
                       uint32_t rows) {
  for (uint32_t row = 0; row < n; ++row) {
    gather_row_pixels(parts, row, save, lens, block_in_buffer, stride, n, columns, rows);
  }
}

#ifdef LOUPE_LENS_SHUFFLES
// A row's windows of a fixed number of loads each: every window's sixteen lens pixels are picked
// out of its loads of the saved block and put over the block in the same registers.
template <uint32_t LOADS, typename Offset>
LOUPE_SHUFFLE_TARGET void spread_windows(const MapParts<Offset>& parts, const WindowGroup* band,
                                         const uint8_t* save, uint8_t* lens, uint8_t* block_in_buffer, uint32_t lift) {
  // The record pointer walks and the end is known before the stores: the browser's compiler keeps
  // no index that it would have to scale and add, and the stores cannot make it read the map
  // again.
  constexpr uint32_t RECORD = record_bytes<Offset>(LOADS);
  const WindowGroup group = band[LOADS - 1];
  const uint8_t* record = parts.records + group.record_at;
  const uint8_t* const records_end = record + group.count * RECORD;
  for (; record != records_end; record += RECORD) {
    const auto* head = reinterpret_cast<const WindowHead<Offset>*>(record);
    const uint8_t* pick = record + HEAD_BYTES<Offset>;
    Bytes16 pixels = shuffle16(load16(save + head->starts[0]), load16(pick));
    for (uint32_t load = 1; load < LOADS; ++load) {
      pixels = or16(pixels, shuffle16(load16(save + head->starts[load]), load16(pick + load * SPREAD)));
    }
    const uint32_t place = head->place;
    store16(lens + place, pixels);
    store16(block_in_buffer + place + head->row * lift, over16(pixels, load16(save + place)));
  }
}

// The frame with shuffles: each group of windows with as many loads as it takes, and the rows
// that need more than MAX_LOADS pixel by pixel.
template <typename Offset>
LOUPE_SHUFFLE_TARGET void gather_and_spread(const MapParts<Offset>& parts, const uint8_t* save, uint8_t* lens,
                                            uint8_t* block_in_buffer, uint32_t stride, uint16_t n) {
  // A window's pixels lie at row x n + column in the lens image and the block, and at
  // row x stride + column in the buffer: `lift` more a row.
  assert(stride >= n);
  const uint32_t lift = stride - n;
  for (uint32_t b = 0; b < parts.layout.bands; ++b) {
    const WindowGroup* band = parts.groups + b * MAX_LOADS;
    spread_windows<1>(parts, band, save, lens, block_in_buffer, lift);
    spread_windows<2>(parts, band, save, lens, block_in_buffer, lift);
    spread_windows<3>(parts, band, save, lens, block_in_buffer, lift);
    spread_windows<4>(parts, band, save, lens, block_in_buffer, lift);
  }
  for (uint32_t row = 0; row < n; ++row) {
    if (parts.plans[row].by_pixels) gather_row_pixels(parts, row, save, lens, block_in_buffer, stride, n, n, n);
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
// row's offsets, and the row's windows are planned from them: first how many of each number of
// loads each band has, then each window's record in its group.
template <typename Offset>
void build_map(uint8_t* map, uint16_t n, uint16_t half, uint16_t source_span) {
  static_assert(MAX_LOADS == 4, "gather_and_spread has a case for each number of loads");
  const MapParts<Offset> parts(map, n);
  for (uint32_t column = 0; column < n; ++column) {
    LensColumnWalk walk(column, n, half, source_span);
    for (uint32_t row = 0; row < n; ++row) {
      parts.offsets[row * n + column] = static_cast<Offset>(walk.next() * n + column);
    }
  }
  Offset stretched[GATHER_MAX_SIZE];
  uint16_t columns[MAX_ROW_WINDOWS];
  Offset starts[MAX_ROW_WINDOWS][MAX_LOADS + 1];
  uint32_t loads[MAX_ROW_WINDOWS];
  std::fill(parts.groups, parts.groups + parts.layout.bands * MAX_LOADS, WindowGroup{0, 0});
  const uint32_t band_rows = parts.layout.band_rows;
  for (uint32_t row = 0; row < n; ++row) {
    Offset* offsets = parts.offsets + row * n;
    std::copy(offsets, offsets + n, stretched);
    LensRowWalk walk(row, n, half, source_span);
    for (uint32_t j = 0; j < n; ++j) offsets[j] = stretched[walk.next()];
    RowPlan& plan = parts.plans[row];
    plan = RowPlan{};
    kept_columns(row, n, half, plan.first, plan.end);
    if (n < SPREAD) continue;
    plan_windows(plan, columns, n);
    plan.by_pixels = !cover_row(plan, offsets, columns, n, starts, loads);
    if (plan.by_pixels) continue;
    WindowGroup* band = parts.groups + row / band_rows * MAX_LOADS;
    for (uint32_t w = 0; w < plan.window_count; ++w) ++band[loads[w] - 1].count;
  }
  for (uint32_t group = 0, at = 0; group < parts.layout.bands * MAX_LOADS; ++group) {
    parts.groups[group].record_at = at;
    at += parts.groups[group].count * record_bytes<Offset>(group % MAX_LOADS + 1);
    parts.groups[group].count = 0;  // counted again as the records are written
  }
  for (uint32_t row = 0; row < n && n >= SPREAD; ++row) {
    RowPlan& plan = parts.plans[row];
    if (plan.by_pixels) continue;
    const Offset* offsets = parts.offsets + row * n;
    plan.window_count = 0;
    plan_windows(plan, columns, n);
    cover_row(plan, offsets, columns, n, starts, loads);
    for (uint32_t w = 0; w < plan.window_count; ++w) {
      WindowGroup& group = parts.groups[row / band_rows * MAX_LOADS + loads[w] - 1];
      const uint32_t at = group.record_at + group.count++ * record_bytes<Offset>(loads[w]);
      write_record(parts.records + at, offsets, plan, row, columns[w], n, starts[w], loads[w]);
    }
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
