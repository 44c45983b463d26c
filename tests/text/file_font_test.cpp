// Loading "data.fnt": the file font becomes current, and a missing or short file leaves the
// built-in font current with nothing allocated.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/text/text_fixture.h"
#include "text/builtin_fonts.h"
#include "text/file_font.h"
#include "text/file_length.h"

namespace text_test {
namespace {

namespace fs = std::filesystem;

// Checks how the loader treats a data.fnt by putting files of chosen sizes in a directory of the
// test's own and entering it before load_file_font, which takes no path. Tests that load call
// init_font_registry first, so the built-in font holds slot 0 and anything the load adds shows as
// a second entry. Results are read from shared state: file_font_buffer, the ASCII table and its
// count, current_fonts and the number of live allocations. The last test leaves the registry alone
// and calls file_length on open files.
class FileFontTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // The test's name in the path gives each test of this class a separate directory, so a
    // data.fnt left by one is not found by another.
    directory_ = fs::temp_directory_path() /
                 ("loupe_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory_);
  }
  void TearDown() override {
    fs::remove_all(directory_);
    TextTest::TearDown();
  }
  // Writes a data.fnt of `bytes` bytes into the test's own directory.
  void write_font_file(std::size_t bytes) {
    std::ofstream file(directory_ / "data.fnt", std::ios::binary);
    // A non-zero filler lets a test tell bytes that were read from zeroed memory.
    const std::vector<char> data(bytes, '\x5A');
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  fs::path directory_;
};

// A file that cannot be opened gives an empty vector, so callers check the size before they use
// the bytes.
std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(FileFontTest, TheShippedFileBecomesTheCurrentAsciiFont) {
  init_font_registry();
  {
    WorkingDirectory in_data(LOUPE_DATA_DIR);
    EXPECT_EQ(load_file_font(), 1);
  }
  EXPECT_EQ(ascii_font_count, 2);
  // This must stop the test on null, because std::equal below reads through the pointer.
  ASSERT_NE(file_font_buffer, nullptr);
  EXPECT_EQ(ascii_font_table[1].data, file_font_buffer);
  // The file's 16 x 32 font with 32 x 32 capitals is the ASCII font now, all else as it was (the
  // bottom-line offsets follow at the next update_baseline_offsets).
  CurrentFonts expected = built_in_fonts();
  // Starting from the full built-in state and changing five fields makes the comparison also catch
  // a load that alters some other field.
  expected.ascii_font_data = file_font_buffer;
  expected.ascii_glyph_width = 16;
  expected.ascii_glyph_height = 32;
  expected.ascii_capital_width = 32;
  expected.ascii_capital_height = 32;
  EXPECT_EQ(current_fonts, expected);

  const std::vector<uint8_t> shipped = file_bytes(fs::path(LOUPE_DATA_DIR) / "data.fnt");
  ASSERT_EQ(shipped.size(), FILE_FONT_BYTES);
  EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), file_font_buffer));
}

TEST_F(FileFontTest, AFileMissingTooShortTooLongOrNotAFileRegistersNothing) {
  init_font_registry();
  // Counted after the registry is set up, so only what load_file_font itself leaves behind can
  // change the number.
  const std::size_t allocations = pc::live_allocations();
  struct Case {
    const char* name;
    long bytes;  // -1: no file at all
  };
  // -2: a named pipe (refused at once, never waited on); a longer file than a font file can be,
  // up to 2 GB and past it, sparse.
  const Case cases[] = {{"missing", -1},           {"empty", 0},
                        {"one byte short", 7679},  {"a named pipe", -2},
                        {"one byte too long", FILE_FONT_MOST_BYTES + 1}, {"100 MB", 100'000'000},
                        {"2 GiB", 2'147'483'648},  {"4 GiB and a font", 4'294'967'296 + FILE_FONT_BYTES}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.name);
    // The path must be free for each case: mkfifo fails on an existing name, and write_font_file
    // would open a leftover pipe and wait for a reader.
    fs::remove(directory_ / "data.fnt");
    if (c.bytes == -2) {
      ASSERT_EQ(mkfifo((directory_ / "data.fnt").c_str(), 0600), 0);
    }
    if (c.bytes >= 0 && c.bytes <= 100'000) write_font_file(static_cast<std::size_t>(c.bytes));
    if (c.bytes > 100'000) {
      write_font_file(FILE_FONT_BYTES);
      // Growing the file adds zeros without writing them out. The last case is 4,294,967,296 +
      // FILE_FONT_BYTES long, a length that cut to 32 bits would be exactly FILE_FONT_BYTES and
      // look valid.
      fs::resize_file(directory_ / "data.fnt", static_cast<std::uintmax_t>(c.bytes));
    }
    WorkingDirectory in_test_directory(directory_.string());
    EXPECT_EQ(load_file_font(), 0);
    EXPECT_EQ(file_font_buffer, nullptr);
    EXPECT_EQ(ascii_font_count, 1);
    EXPECT_EQ(current_fonts.ascii_font_data, builtin_ascii_font);
    EXPECT_EQ(current_fonts.ascii_glyph_width, 8);
    EXPECT_EQ(pc::live_allocations(), allocations);
  }
}

TEST_F(FileFontTest, ALongerFileIsReadWhole) {
  init_font_registry();
  write_font_file(8000);
  WorkingDirectory in_test_directory(directory_.string());
  EXPECT_EQ(load_file_font(), 1);
  ASSERT_NE(file_font_buffer, nullptr);
  // Byte 7999 is the last of the 8000 and lies beyond FILE_FONT_BYTES, so the whole file was read,
  // not just the font's part.
  EXPECT_EQ(file_font_buffer[7999], 0x5A);
}

TEST_F(FileFontTest, AFailedAllocationRegistersNothing) {
  init_font_registry();
  // The file has a valid length, which leaves the allocation as the reason for the load to fail.
  write_font_file(FILE_FONT_BYTES);
  WorkingDirectory in_test_directory(directory_.string());
  const std::size_t allocations = pc::live_allocations();
  pc::fail_allocation(0);
  EXPECT_EQ(load_file_font(), 0);
  pc::fail_allocation(-1);
  EXPECT_EQ(file_font_buffer, nullptr);
  EXPECT_EQ(ascii_font_count, 1);
  EXPECT_EQ(pc::live_allocations(), allocations);
}

TEST_F(FileFontTest, FileLengthKeepsThePosition) {
  write_font_file(0);
  std::FILE* empty = std::fopen((directory_ / "data.fnt").c_str(), "rb");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(file_length(empty), 0);
  EXPECT_EQ(std::ftell(empty), 0);
  std::fclose(empty);

  write_font_file(1000);
  std::FILE* file = std::fopen((directory_ / "data.fnt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Position 123 is neither the start nor the end, so a file_length that rewound to 0 or stayed at
  // 1000 would be noticed.
  ASSERT_EQ(std::fseek(file, 123, SEEK_SET), 0);
  EXPECT_EQ(file_length(file), 1000);
  EXPECT_EQ(std::ftell(file), 123);
  std::fclose(file);
}

}  // namespace
}  // namespace text_test
