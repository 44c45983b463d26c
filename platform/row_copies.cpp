// The row copies: each row in wide vector moves with the destination's stores aligned, in the
// widest registers the processor has. A library memcpy per row pays its call and its choice of
// method every row, which for the view's rows of about 600 bytes costs as much as the copy itself.
//
// A copy of rows that lie in L2 is bound by its stores, one per cache line stored to. With byte
// masks (AVX-512BW) a row's partial first and last lines take one masked store each, so a row
// costs exactly the lines it covers; without them, the first and last vectors are unaligned and
// overlap the aligned ones, each touching two lines.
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
  if (__builtin_cpu_supports("avx512bw")) return {copy_rows_masked, 1};
  if (__builtin_cpu_supports("avx512f")) return {copy_rows_512, 128};
  if (__builtin_cpu_supports("avx2")) return {copy_rows_256, 64};
  return {copy_rows_128, 32};
}

#endif

#ifdef __wasm_simd128__
// WebAssembly: the engine's bulk move (memory.copy) is a call out of the compiled code, which
// costs about as much as a 150-byte row itself. Rows of 16 bytes or more move in 16-byte vectors
// instead, four to a step with the pointers walking; the first and last vectors, read before any
// store, overlap the others. The loads are the aligned ones: the engine has only 16-byte moves,
// and a load across two cache lines costs the copy more than a store across two does (in
// Chromium on x86, the view's rows take 0.91x the time of the copy with aligned stores).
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
