// The built-in profiles: each entry is the exact value rounded to 6 decimals, as a float.
#include "app/lens_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The exact value rounded to 6 decimals and read back as the nearest float, the way a decimal
// literal in the source would be.
float six_decimals(long double exact) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6Lf", std::round(exact * 1e6L) / 1e6L);
  return std::strtof(text, nullptr);
}

TEST(LensTables, KnownEntries) {
  struct Case {
    const char* table;
    float entry;
    float expected;
  };
  const Case cases[] = {
      {"sine 1", sine_table[1], 0.003068f},
      {"sine 512", sine_table[512], 1.0f},
      {"sine 0", sine_table[0], 0.0f},
      {"sine 1024", sine_table[1024], 0.0f},
      {"semicircle 1", semicircle_table[1], 0.062469f},
      {"semicircle 2", semicircle_table[2], 0.088302f},
      {"semicircle 3", semicircle_table[3], 0.108094f},
      {"semicircle 512", semicircle_table[512], 1.0f},
      {"semicircle 0", semicircle_table[0], 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.entry, c.expected) << c.table;
}

TEST(LensTables, BothTablesAreSymmetric) {
  for (std::size_t k = 0; k < LENS_TABLE_ENTRIES; ++k) {
    ASSERT_EQ(sine_table[k], sine_table[1024 - k]) << k;
    ASSERT_EQ(semicircle_table[k], semicircle_table[1024 - k]) << k;
  }
}

TEST(LensTables, EveryEntryIsTheValueToSixDecimals) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (std::size_t k = 0; k < LENS_TABLE_ENTRIES; ++k) {
    const long double t = static_cast<long double>(k);
    ASSERT_EQ(sine_table[k], six_decimals(k == 1024 ? 0.0L : std::sin(t * pi / 1024)))
        << "sine " << k;
    ASSERT_EQ(semicircle_table[k], six_decimals(std::sqrt(t * (1024 - t)) / 512))
        << "semicircle " << k;
  }
}

}  // namespace
