// The two profiles of the lens routines, looked up instead of computing sines and square roots
// per frame, and the integer arithmetic by which the routines read them.
//
// Entry k is the profile at k / 1024 of the lens width. The routines index the tables with
// k = (i * 1024) / extent for i < extent, so entry 1024 is never read.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>

// The passes rely on every float sum being rounded to single precision as it is formed; a
// target that evaluates floats in wider registers would change the lens image.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round to single precision");

inline constexpr std::size_t LENS_TABLE_ENTRIES = 1025;

// sin(k pi / 1024): 0 at both ends, 1 at k = 512.
extern const std::array<float, LENS_TABLE_ENTRIES> sine_table;
// sqrt(1 - ((k - 512) / 512)^2): the upper half of a circle, 0 at both ends, 1 at k = 512.
extern const std::array<float, LENS_TABLE_ENTRIES> semicircle_table;

// The entry for position i of an extent: (i * 1024) / extent in 32-bit unsigned arithmetic.
inline uint32_t profile_index(uint32_t i, uint32_t extent) { return (i * 1024u) / extent; }

// trunc(value x entry), the product taken in double precision (where it is exact).
inline uint16_t truncated_product(uint16_t value, float entry) {
  return static_cast<uint16_t>(static_cast<int32_t>(static_cast<double>(value) * entry));
}

// trunc(value x entry^2), the square and the product taken in double precision.
inline uint16_t truncated_square_product(uint16_t value, float entry) {
  const double profile = static_cast<double>(entry) * static_cast<double>(entry);
  return static_cast<uint16_t>(static_cast<int32_t>(static_cast<double>(value) * profile));
}

// The integer part of a non-negative running sum (below 65536), as the passes compare it.
inline uint16_t truncated_sum(float sum) {
  return static_cast<uint16_t>(static_cast<int32_t>(sum));
}
