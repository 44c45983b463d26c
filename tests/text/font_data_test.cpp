// The layout of the three fonts the program carries: the built-in jamo and ASCII fonts and the
// shipped "data.fnt".
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/builtin_fonts.h"
#include "text/file_font.h"
#include "text/johab_tables.h"

namespace {

// Bit (x, y) of glyph g of a block of glyphs width pixels wide and height rows high.
bool bit(const uint8_t* block, int width, int height, int glyph, int x, int y) {
  const int bytes_per_row = width / 8;
  const uint8_t byte = block[(glyph * height + y) * bytes_per_row + x / 8];
  return (byte >> (7 - x % 8)) & 1;
}

bool row_blank(const uint8_t* block, int width, int height, int glyph, int y) {
  for (int x = 0; x < width; ++x) {
    if (bit(block, width, height, glyph, x, y)) return false;
  }
  return true;
}

// First and last rows holding a pixel; (-1, -1) for a blank glyph.
std::pair<int, int> rows_used(const uint8_t* block, int width, int height, int glyph) {
  int first = -1;
  int last = -1;
  for (int y = 0; y < height; ++y) {
    if (!row_blank(block, width, height, glyph, y)) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

std::pair<int, int> columns_used(const uint8_t* block, int width, int height, int glyph) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (bit(block, width, height, glyph, x, y)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST(BuiltInJamoFont, HasItsBlankGlyphsExactlyAtTheSetStarts) {
  static_assert(sizeof builtin_hangul_font == 12800);
  for (int g = 0; g < 400; ++g) {
    const bool set_start =
        std::find(glyph_set_base.begin(), glyph_set_base.end(), g) != glyph_set_base.end();
    EXPECT_EQ(rows_used(builtin_hangul_font, 16, 16, g).first < 0, set_start) << "glyph " << g;
  }
}

TEST(BuiltInJamoFont, LeavesTheCellMarginsBlank) {
  // Three blank columns between neighbouring syllables, a blank row between lines.
  for (int g = 0; g < 400; ++g) {
    EXPECT_TRUE(row_blank(builtin_hangul_font, 16, 16, g, 0)) << g;
    EXPECT_TRUE(row_blank(builtin_hangul_font, 16, 16, g, 15)) << g;
    for (int y = 0; y < 16; ++y) {
      for (int x : {0, 14, 15}) EXPECT_FALSE(bit(builtin_hangul_font, 16, 16, g, x, y)) << g << " column " << x;
    }
  }
}

TEST(BuiltInJamoFont, EndsEverySyllableOnOneBottomRow) {
  // Without a final the vowel reaches row 14 (vertical stems and the bars of ㅗ ㅛ ㅡ alike); with
  // one, the final does.
  for (int set : {10, 11}) {
    for (int j = 1; j <= 21; ++j) EXPECT_EQ(rows_used(builtin_hangul_font, 16, 16, glyph_set_base[set] + j).second, 14) << j;
  }
  for (int set : {14, 15, 16, 17}) {
    for (int j = 1; j <= 27; ++j) EXPECT_EQ(rows_used(builtin_hangul_font, 16, 16, glyph_set_base[set] + j).second, 14) << j;
  }
}

TEST(BuiltInJamoFont, DrawsTheDescribedShapes) {
  // ㄱ before a vertical vowel: the left half of the cell, rows 4..11, columns 1..8.
  EXPECT_EQ(rows_used(builtin_hangul_font, 16, 16, 1), std::make_pair(4, 11));
  EXPECT_EQ(columns_used(builtin_hangul_font, 16, 16, 1), std::make_pair(1, 8));
  // ㅏ after ㄱ: a stroke in columns 10..12 from row 1 to 14, its short bar on the right.
  for (int y = 1; y <= 14; ++y) {
    EXPECT_TRUE(bit(builtin_hangul_font, 16, 16, 201, 10, y) || bit(builtin_hangul_font, 16, 16, 201, 11, y) ||
                bit(builtin_hangul_font, 16, 16, 201, 12, y))
        << y;
  }
  EXPECT_EQ(rows_used(builtin_hangul_font, 16, 16, 201), std::make_pair(1, 14));
  EXPECT_EQ(columns_used(builtin_hangul_font, 16, 16, 201).first, 11);
  EXPECT_GE(columns_used(builtin_hangul_font, 16, 16, 201).second, 13);
  // The final ㄱ of final set 0: rows 10..14.
  EXPECT_EQ(rows_used(builtin_hangul_font, 16, 16, 289), std::make_pair(10, 14));
}

TEST(BuiltInJamoFont, KeepsFinalsBelowTheUpperPart) {
  // With a final, initials and vowels stay in rows 1..8 and finals in rows 9..14.
  for (int set : {5, 6, 7, 8, 9}) {
    for (int j = 1; j <= 19; ++j) EXPECT_LE(rows_used(builtin_hangul_font, 16, 16, glyph_set_base[set] + j).second, 8);
  }
  for (int set : {12, 13}) {
    for (int j = 1; j <= 21; ++j) EXPECT_LE(rows_used(builtin_hangul_font, 16, 16, glyph_set_base[set] + j).second, 9);
  }
  for (int set : {14, 15, 16, 17}) {
    for (int j = 1; j <= 27; ++j) EXPECT_GE(rows_used(builtin_hangul_font, 16, 16, glyph_set_base[set] + j).first, 9);
  }
}

TEST(BuiltInAsciiFont, StandsOnItsRows) {
  static_assert(sizeof builtin_ascii_font == 1504);
  for (int c = 0x21; c <= 0x7E; ++c) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c)));
    const int g = c - 0x21;
    const auto [top, bottom] = rows_used(builtin_ascii_font, 8, 16, g);
    ASSERT_GE(top, 2);
    EXPECT_LE(bottom, 14);
    EXPECT_TRUE(row_blank(builtin_ascii_font, 8, 16, g, 0));
    EXPECT_TRUE(row_blank(builtin_ascii_font, 8, 16, g, 1));
    EXPECT_TRUE(row_blank(builtin_ascii_font, 8, 16, g, 15));
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      EXPECT_EQ(top, 4);
      EXPECT_EQ(bottom, c == 'Q' ? 13 : 12);
    }
    if (std::string("gjpqy").find(static_cast<char>(c)) != std::string::npos) {
      EXPECT_EQ(bottom, 14);
    }
    if (std::string("'\"`^").find(static_cast<char>(c)) != std::string::npos) {
      EXPECT_EQ(top, 2);
    }
  }
}

TEST(FileFont, HasTheThreeBlockLayout) {
  std::ifstream file(std::filesystem::path(LOUPE_DATA_DIR) / "data.fnt", std::ios::binary);
  const std::vector<uint8_t> font{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_EQ(font.size(), FILE_FONT_BYTES);
  const uint8_t* narrow = font.data();        // '!'..'@' then '['..'~'
  const uint8_t* capitals = font.data() + 4352;  // 17 * 16 * 32 / 2
  int digit_bottom = -1;
  for (int g = 0; g < 68; ++g) {
    const char c = static_cast<char>(g < 32 ? 0x21 + g : 0x5B + g - 32);
    SCOPED_TRACE(std::string(1, c));
    const auto rows = rows_used(narrow, 16, 32, g);
    EXPECT_GE(rows.first, 0);
    if (c >= '0' && c <= '9') {
      if (digit_bottom < 0) digit_bottom = rows.second;
      EXPECT_EQ(rows.second, digit_bottom);
    }
    // A blank column on the right keeps neighbouring glyphs apart.
    for (int y = 0; y < 32; ++y) EXPECT_FALSE(bit(narrow, 16, 32, g, 15, y));
  }
  for (int g = 0; g < 26; ++g) {
    SCOPED_TRACE(std::string(1, static_cast<char>('A' + g)));
    const auto rows = rows_used(capitals, 32, 32, g);
    EXPECT_GE(rows.first, 0);
    if (g != 'Q' - 'A' && g != 'J' - 'A') {  // their tails reach below the line
      EXPECT_EQ(rows.second, digit_bottom);  // one bottom line with the digits
    }
    for (int y = 0; y < 32; ++y) EXPECT_FALSE(bit(capitals, 32, 32, g, 31, y));
  }
}

}  // namespace
