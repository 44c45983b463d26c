// The row copies: each row in wide vector moves with the destination's stores aligned, in the
// widest registers the processor has. A library memcpy per row pays its call and its choice of
// method every row, which for the view's rows of about 600 bytes costs as much as the copy itself.
//
// A copy of rows that lie in L2 is bound by its stores, one per cache line stored to. With byte
// masks (AVX-512BW) a row's partial first and last lines take one masked store each, so a row
// costs exactly the lines it covers; without them, the first and last vectors are unaligned and
// overlap the aligned ones, each touching two lines. With byte permutes (AVX-512VBMI) the loads
// are aligned too, where the strides keep every row at the same place in its lines as the first.
//
// In WebAssembly, whose moves are 16 bytes wide, the rows of one stride with short gaps between
// them move in one bulk move of the engine's instead (below).
#include "platform/memory.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define LOUPE_ROW_VECTORS 1
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace pc::dev {

namespace {

#ifdef LOUPE_ROW_VECTORS
// One row of at least two vectors' width, in vectors of V bytes: the first and last vectors read
// before any store, so that their unaligned stores, overlapping the aligned ones, write the row's
// own bytes. Inlined into the functions below, it is compiled for their instruction sets.
template <std::size_t V>
__attribute__((always_inline)) inline void copy_row(uint8_t* to, const uint8_t* from, std::size_t width) {
  typedef uint8_t Vector __attribute__((vector_size(V)));
  Vector head, tail;
  __builtin_memcpy(&head, from, V);
  __builtin_memcpy(&tail, from + width - V, V);
  __builtin_memcpy(to, &head, V);
  std::size_t at = V - (reinterpret_cast<uintptr_t>(to) & (V - 1));
  for (; at + 2 * V <= width; at += 2 * V) {
    Vector a, b;
    __builtin_memcpy(&a, from + at, V);
    __builtin_memcpy(&b, from + at + V, V);
    __builtin_memcpy(__builtin_assume_aligned(to + at, V), &a, V);
    __builtin_memcpy(__builtin_assume_aligned(to + at + V, V), &b, V);
  }
  if (at + V <= width) {
    Vector a;
    __builtin_memcpy(&a, from + at, V);
    __builtin_memcpy(__builtin_assume_aligned(to + at, V), &a, V);
  }
  __builtin_memcpy(to + width - V, &tail, V);
}

template <std::size_t V>
__attribute__((always_inline)) inline void copy_rows_of(uint8_t* to, std::size_t to_stride, const uint8_t* from,
                                                        std::size_t from_stride, std::size_t width,
                                                        std::size_t rows) {
  for (std::size_t r = 0; r < rows; ++r, to += to_stride, from += from_stride) copy_row<V>(to, from, width);
}

// One row of at least one byte, as the aligned 64-byte blocks of the destination that it covers:
// the first and last through byte masks, which also keep the loads inside the source row.
__attribute__((target("avx512f,avx512bw"))) void copy_rows_masked(uint8_t* to, std::size_t to_stride,
                                                                 const uint8_t* from, std::size_t from_stride,
                                                                 std::size_t width, std::size_t rows) {
  for (std::size_t r = 0; r < rows; ++r, to += to_stride, from += from_stride) {
    const std::size_t lead = reinterpret_cast<uintptr_t>(to) & 63;
    uint8_t* block = to - lead;
    const uint8_t* source = from - lead;  // the bytes for block + k at source + k
    const std::size_t end = lead + width;
    __mmask64 mask = ~uint64_t{0} << lead;
    if (end <= 64) mask &= ~uint64_t{0} >> (64 - end);  // the row within one line
    _mm512_mask_storeu_epi8(block, mask, _mm512_maskz_loadu_epi8(mask, source));
    if (end <= 64) continue;
    std::size_t at = 64;
    for (; at + 64 < end; at += 64) _mm512_store_si512(block + at, _mm512_loadu_si512(source + at));
    mask = ~uint64_t{0} >> (64 - (end - at));
    _mm512_mask_storeu_epi8(block + at, mask, _mm512_maskz_loadu_epi8(mask, source + at));
  }
}

// Rows whose source and destination lie at different places within their 64-byte lines, in
// lines of at least three: every unaligned load of such a row would straddle two source lines,
// which costs as much again as the load. Instead each source line is loaded once, aligned, and
// each line stored is put together from two neighbouring source lines by a byte permute. Only the
// source lines at a row's ends are masked, so that no load reaches outside the row.
struct ShiftedRow {
  std::size_t lead;         // where the row starts in its first destination line
  std::size_t lines;        // destination lines the row covers, at least 3
  std::size_t from_offset;  // from the row's first byte back to the source line loaded first
  __mmask64 first, last;    // the row's bytes in its first and last destination lines
  // The row's bytes in source lines 0, 1, lines - 1 and lines (counted from the line loaded first).
  __mmask64 source_0, source_1, source_end_0, source_end_1;
  __m512i index;            // byte k of a destination line: byte shift + k of two source lines
};

// The row's bytes [low, high) within the 64-byte line at byte `at`, as a mask.
inline __mmask64 bytes_in_line(std::size_t low, std::size_t high, std::size_t at) {
  if (high <= at || low >= at + 64) return 0;
  const std::size_t begin = low > at ? low - at : 0;
  const std::size_t end = high < at + 64 ? high - at : 64;
  return (~uint64_t{0} >> (64 - (end - begin))) << begin;
}

// Whether a row from `from` to `to` of `width` bytes goes through the permuting copy, and its plan.
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline bool plan_shifted_row(
    uint8_t* to, const uint8_t* from, std::size_t width, ShiftedRow& row) {
  const std::size_t lead = reinterpret_cast<uintptr_t>(to) & 63;
  const std::size_t end = lead + width;
  const std::size_t from_lead = reinterpret_cast<uintptr_t>(from) & 63;
  if (end <= 128 || from_lead == lead) return false;  // short rows, and loads that are aligned anyway
  // Destination byte k of line j comes from source byte shift + k of lines j and j + 1, counted
  // from the source line that holds the row's first byte, or from the one before it.
  const std::size_t low = from_lead >= lead ? from_lead : from_lead + 64;  // the row's first byte
  const std::size_t shift = low - lead;
  const std::size_t high = low + width;
  row.lead = lead;
  row.lines = (end + 63) / 64;
  row.from_offset = low;
  row.first = ~uint64_t{0} << lead;
  row.last = ~uint64_t{0} >> (64 * row.lines - end);
  row.source_0 = bytes_in_line(low, high, 0);
  row.source_1 = bytes_in_line(low, high, 64);
  row.source_end_0 = bytes_in_line(low, high, 64 * (row.lines - 1));
  row.source_end_1 = bytes_in_line(low, high, 64 * row.lines);
  const __m512i bytes = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46,
                                        45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28,
                                        27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                                        9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  row.index = _mm512_add_epi8(bytes, _mm512_set1_epi8(static_cast<char>(shift)));
  return true;
}

// One row by its plan. The source lines between the ends lie wholly inside the row.
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline void copy_shifted_row(
    const ShiftedRow& row, uint8_t* to, const uint8_t* from) {
  uint8_t* const block = to - row.lead;
  const uint8_t* const line = from - row.from_offset;
  const std::size_t last = row.lines - 1;
  __m512i a = _mm512_maskz_loadu_epi8(row.source_0, line);
  __m512i b = _mm512_maskz_loadu_epi8(row.source_1, line + 64);
  _mm512_mask_storeu_epi8(block, row.first, _mm512_permutex2var_epi8(a, row.index, b));
  std::size_t j = 1;  // the destination line stored next, from source lines j and j + 1
  for (; j + 2 < last; j += 2) {
    const __m512i c = _mm512_load_si512(line + 64 * (j + 1));
    const __m512i d = _mm512_load_si512(line + 64 * (j + 2));
    _mm512_store_si512(block + 64 * j, _mm512_permutex2var_epi8(b, row.index, c));
    _mm512_store_si512(block + 64 * (j + 1), _mm512_permutex2var_epi8(c, row.index, d));
    b = d;
  }
  if (j + 1 < last) {
    const __m512i c = _mm512_load_si512(line + 64 * (j + 1));
    _mm512_store_si512(block + 64 * j, _mm512_permutex2var_epi8(b, row.index, c));
    b = c;
    ++j;
  }
  // Here j is last - 1 and b holds source line j.
  const __m512i c = _mm512_maskz_loadu_epi8(row.source_end_0, line + 64 * last);
  _mm512_store_si512(block + 64 * j, _mm512_permutex2var_epi8(b, row.index, c));
  const __m512i d = _mm512_maskz_loadu_epi8(row.source_end_1, line + 64 * row.lines);
  _mm512_mask_storeu_epi8(block + 64 * last, row.last, _mm512_permutex2var_epi8(c, row.index, d));
}

// Rows through the permuting copy where it applies, else through the masked one. Only where both
// strides are whole lines, so that every row has the first one's plan: planned row by row, the
// copy loses more than the aligned loads win.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void copy_rows_permuted(
    uint8_t* to, std::size_t to_stride, const uint8_t* from, std::size_t from_stride, std::size_t width,
    std::size_t rows) {
  ShiftedRow row;
  if ((to_stride | from_stride) % 64 != 0 || !plan_shifted_row(to, from, width, row)) {
    copy_rows_masked(to, to_stride, from, from_stride, width, rows);
    return;
  }
  for (std::size_t r = 0; r < rows; ++r, to += to_stride, from += from_stride) copy_shifted_row(row, to, from);
}

__attribute__((target("avx512f"))) void copy_rows_512(uint8_t* to, std::size_t to_stride,
                                                      const uint8_t* from, std::size_t from_stride,
                                                      std::size_t width, std::size_t rows) {
  copy_rows_of<64>(to, to_stride, from, from_stride, width, rows);
}

__attribute__((target("avx2"))) void copy_rows_256(uint8_t* to, std::size_t to_stride,
                                                   const uint8_t* from, std::size_t from_stride,
                                                   std::size_t width, std::size_t rows) {
  copy_rows_of<32>(to, to_stride, from, from_stride, width, rows);
}

void copy_rows_128(uint8_t* to, std::size_t to_stride, const uint8_t* from, std::size_t from_stride,
                   std::size_t width, std::size_t rows) {
  copy_rows_of<16>(to, to_stride, from, from_stride, width, rows);
}

using RowCopy = void (*)(uint8_t*, std::size_t, const uint8_t*, std::size_t, std::size_t, std::size_t);

struct WidestCopy {
  RowCopy copy;
  std::size_t least_width;  // narrower rows go through memcpy
};

WidestCopy widest_copy() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")) return {copy_rows_permuted, 1};
  if (__builtin_cpu_supports("avx512bw")) return {copy_rows_masked, 1};
  if (__builtin_cpu_supports("avx512f")) return {copy_rows_512, 128};
  if (__builtin_cpu_supports("avx2")) return {copy_rows_256, 64};
  return {copy_rows_128, 32};
}

#endif

#ifdef __wasm_simd128__
// WebAssembly: rows of 16 bytes or more move in 16-byte vectors, four to a step with the pointers
// walking; the first and last vectors, read before any store, overlap the others. The loads are
// the aligned ones: the engine has only 16-byte moves, and a load across two cache lines costs the
// copy more than a store across two does (in Chromium on x86, the view's rows take 0.91x the time
// of the copy with aligned stores).
void copy_rows_wasm(uint8_t* to, std::size_t to_stride, const uint8_t* from, std::size_t from_stride,
                    std::size_t width, std::size_t rows) {
  for (std::size_t r = 0; r < rows; ++r, to += to_stride, from += from_stride) {
    const uint8_t* const end = from + width;
    const v128_t first = wasm_v128_load(from);
    const v128_t last = wasm_v128_load(end - 16);
    const std::size_t skip = 16 - (reinterpret_cast<uintptr_t>(from) & 15);
    const uint8_t* source = from + skip;
    uint8_t* target = to + skip;
    for (; source + 64 <= end; source += 64, target += 64) {
      const v128_t a = wasm_v128_load(source), b = wasm_v128_load(source + 16);
      const v128_t c = wasm_v128_load(source + 32), d = wasm_v128_load(source + 48);
      wasm_v128_store(target, a);
      wasm_v128_store(target + 16, b);
      wasm_v128_store(target + 32, c);
      wasm_v128_store(target + 48, d);
    }
    for (; source + 16 <= end; source += 16, target += 16) wasm_v128_store(target, wasm_v128_load(source));
    wasm_v128_store(to, first);
    wasm_v128_store(to + width - 16, last);
  }
}

// Rows of one stride whose spans do not overlap, as one bulk move (memory.copy) of the whole span
// from the first row's start to the last row's end, with the destination's gaps between the rows
// saved before and put back after. The engine runs memory.copy as a call into the browser's own
// memmove, which moves the bytes in the host processor's widest vectors; the call costs about as
// much as a row of 600 bytes in 16-byte vectors, so it is paid once for a bank's rows instead of
// once a row (in Chromium on x86 the view's rows take 0.79x the time of the vector copy; from
// about ten rows of 610 bytes on the move is the faster). The source is read only within its
// rows' span. The gaps hold the source's bytes only between the move and their restore, inside
// this function: the page runs the machine on one thread, and no interrupt, hook or charge runs
// inside a copy of rows, so nothing sees them.
constexpr std::size_t BULK_LEAST_ROWS = 10, BULK_LEAST_BYTES = 6000;
constexpr std::size_t BULK_LEAST_GAP = 16, BULK_MOST_GAP = 32;  // a gap saved in two vectors
constexpr std::size_t BULK_ROWS = 128;                          // rows a move at most: a bank's rows of 512 bytes

bool moves_in_bulk(const uint8_t* to, std::size_t to_stride, const uint8_t* from, std::size_t from_stride,
                   std::size_t width, std::size_t rows) {
  if (to_stride != from_stride || to_stride < width || rows < BULK_LEAST_ROWS || rows * width < BULK_LEAST_BYTES) {
    return false;
  }
  const std::size_t gap = to_stride - width;
  if (gap != 0 && (gap < BULK_LEAST_GAP || gap > BULK_MOST_GAP)) return false;
  const std::size_t span = (rows - 1) * to_stride + width;
  const auto t = reinterpret_cast<uintptr_t>(to), f = reinterpret_cast<uintptr_t>(from);
  return t + span <= f || f + span <= t;
}

void copy_rows_bulk(uint8_t* to, const uint8_t* from, std::size_t stride, std::size_t width, std::size_t rows) {
  const std::size_t gap = stride - width;
  if (gap == 0) {
    __builtin_memcpy(to, from, rows * width);
    return;
  }
  v128_t saved[2 * (BULK_ROWS - 1)];
  while (rows > 0) {
    const std::size_t n = rows < BULK_ROWS ? rows : BULK_ROWS;
    uint8_t* at = to + width;
    for (std::size_t r = 0; r + 1 < n; ++r, at += stride) {
      saved[2 * r] = wasm_v128_load(at);
      saved[2 * r + 1] = wasm_v128_load(at + gap - 16);
    }
    __builtin_memcpy(to, from, (n - 1) * stride + width);
    at = to + width;
    for (std::size_t r = 0; r + 1 < n; ++r, at += stride) {
      wasm_v128_store(at, saved[2 * r]);
      wasm_v128_store(at + gap - 16, saved[2 * r + 1]);
    }
    to += n * stride;
    from += n * stride;
    rows -= n;
  }
}
#endif

}  // namespace

void copy_rows(uint8_t* destination, std::size_t destination_stride, const uint8_t* source,
               std::size_t source_stride, std::size_t width, std::size_t rows) {
#ifdef LOUPE_ROW_VECTORS
  static const WidestCopy widest = widest_copy();
  if (width >= widest.least_width && width > 0) {
    widest.copy(destination, destination_stride, source, source_stride, width, rows);
    return;
  }
#elif defined(__wasm_simd128__)
  if (moves_in_bulk(destination, destination_stride, source, source_stride, width, rows)) {
    copy_rows_bulk(destination, source, destination_stride, width, rows);
    return;
  }
  if (width >= 16) {
    copy_rows_wasm(destination, destination_stride, source, source_stride, width, rows);
    return;
  }
#endif
  for (std::size_t r = 0; r < rows; ++r) {
    std::memcpy(destination + r * destination_stride, source + r * source_stride, width);
  }
}

}  // namespace pc::dev
