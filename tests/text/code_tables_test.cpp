// The syllable table against the system's iconv, and the Johab code tables against the jamo
// order of the syllables themselves.
#include <iconv.h>

#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "text/johab_tables.h"
#include "text/ksc_to_johab_table.h"

namespace {

// Converts the two bytes with iconv; nothing when the conversion fails.
std::optional<std::string> convert(iconv_t converter, const char (&in)[2]) {
  char input[2] = {in[0], in[1]};
  char output[8] = {};
  char* in_pointer = input;
  char* out_pointer = output;
  std::size_t in_left = 2;
  std::size_t out_left = sizeof output;
  if (iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return std::string(output, sizeof output - out_left);
}

class IconvTest : public ::testing::Test {
 protected:
  void open(const char* to, const char* from) {
    converter_ = iconv_open(to, from);
    if (converter_ == reinterpret_cast<iconv_t>(-1)) {
      GTEST_SKIP() << "this system's iconv cannot convert " << from << " to " << to;
    }
  }
  void TearDown() override {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
  }
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
};

using KscToJohabTable = IconvTest;

TEST_F(KscToJohabTable, AgreesWithIconvForEverySyllable) {
  open("JOHAB", "EUC-KR");
  if (IsSkipped()) return;
  int checked = 0;
  for (int b1 = 0xB0; b1 <= 0xC8; ++b1) {
    for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
      const char ksc[2] = {static_cast<char>(b1), static_cast<char>(b2)};
      const auto johab = convert(converter_, ksc);
      ASSERT_TRUE(johab.has_value() && johab->size() == 2) << std::hex << b1 << ' ' << b2;
      const auto expected = static_cast<uint16_t>(static_cast<uint8_t>((*johab)[0]) << 8 |
                                                  static_cast<uint8_t>((*johab)[1]));
      const int n = ksc_syllable_number(static_cast<uint8_t>(b1), static_cast<uint8_t>(b2));
      ASSERT_EQ(ksc_to_johab_table[n], expected) << std::hex << b1 << ' ' << b2;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2350);
}

TEST(KscToJohabTableEnds, HoldTheKnownCodes) {
  EXPECT_EQ(ksc_to_johab_table[ksc_syllable_number(0xB0, 0xA1)], 0x8861);  // 가
  EXPECT_EQ(ksc_to_johab_table[ksc_syllable_number(0xB0, 0xA2)], 0x8862);  // 각
  EXPECT_EQ(ksc_to_johab_table[ksc_syllable_number(0xC8, 0xFE)], 0xD3B7);  // 힝
  EXPECT_EQ(ksc_syllable_number(0xC8, 0xFE), 2349);
}

using JohabCodeTables = IconvTest;

// Every syllable decoded through the three code tables names the jamo that its Unicode code
// point names (the Unicode syllable block runs in the same jamo order).
TEST_F(JohabCodeTables, DecodeEverySyllableToItsOwnJamo) {
  open("UTF-32BE", "EUC-KR");
  if (IsSkipped()) return;
  for (int b1 = 0xB0; b1 <= 0xC8; ++b1) {
    for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
      const char ksc[2] = {static_cast<char>(b1), static_cast<char>(b2)};
      const auto utf32 = convert(converter_, ksc);
      ASSERT_TRUE(utf32.has_value() && utf32->size() == 4);
      uint32_t code_point = 0;
      for (const char c : *utf32) code_point = code_point << 8 | static_cast<uint8_t>(c);
      const uint32_t n = code_point - 0xAC00;
      const uint16_t v = ksc_to_johab_table[ksc_syllable_number(static_cast<uint8_t>(b1), static_cast<uint8_t>(b2))];
      SCOPED_TRACE(std::to_string(b1) + " " + std::to_string(b2));
      EXPECT_EQ(johab_initial_index[(v >> 10) & 0x1F], n / 588 + 1);
      EXPECT_EQ(johab_medial_index[(v >> 5) & 0x1F], (n % 588) / 28 + 1);
      EXPECT_EQ(johab_final_index[v & 0x1F], n % 28);
    }
  }
}

// Each table names every jamo of its kind exactly once; the fill code names "none" and all other
// codes name nothing.
TEST(JohabCodeTablesShape, NameEachJamoOnce) {
  struct Table {
    const char* name;
    const std::array<uint8_t, 32>& codes;
    uint8_t jamo;
    int fill_code;
  };
  for (const Table t : {Table{"initial", johab_initial_index, 19, 1}, Table{"medial", johab_medial_index, 21, 2},
                        Table{"final", johab_final_index, 27, 1}}) {
    SCOPED_TRACE(t.name);
    std::multiset<int> named;
    for (int code = 0; code < 32; ++code) {
      if (t.codes[code] != JAMO_NONE) named.insert(t.codes[code]);
    }
    EXPECT_EQ(t.codes[t.fill_code], 0);
    EXPECT_EQ(named.size(), t.jamo + 1u);
    for (int j = 0; j <= t.jamo; ++j) EXPECT_EQ(named.count(j), 1u) << j;
  }
  EXPECT_EQ(johab_final_index[18], JAMO_NONE);
}

}  // namespace
