// The font's size, and a walk through the picture's run-length data to see that it holds every
// row before the palette block.
#include "host/data_files_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace host {

namespace {

constexpr long FONT_FILE_BYTES = 7680;  // 16 x 32 glyphs with 32 x 32 capitals
constexpr std::size_t PCX_HEADER_BYTES = 128;
constexpr std::size_t PCX_PALETTE_BLOCK_BYTES = 769;  // 0x0C and 256 RGB entries
constexpr uint8_t PCX_PALETTE_MARK = 0x0C;

// Reads a little-endian 16-bit value: bytes 0x40 0x01 give 0x0140, or 320. The casts to uint8_t
// keep a char of 0x80 or more from being sign-extended into the high byte. There is no bounds
// check, so `at + 1` must lie inside `bytes`.
uint16_t word_at(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Adds at most one warning, and none when the size matches exactly. stat follows symbolic links,
// so a link to a regular file is accepted.
void check_font(const std::string& directory, std::vector<std::string>& warnings) {
  const std::string path = directory + "/data.fnt";
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) {
    warnings.push_back("data.fnt is not in " + directory + ": the program's text is in its built-in 8 x 16 font");
  } else if (!S_ISREG(file.st_mode)) {
    warnings.push_back(path + " is not a file: the program's text is in its built-in 8 x 16 font");
  } else if (file.st_size < FONT_FILE_BYTES) {
    warnings.push_back(path + " has " + std::to_string(file.st_size) + " bytes, the font needs " +
                       std::to_string(FONT_FILE_BYTES) + ": the program's text is in its built-in 8 x 16 font");
  } else if (file.st_size > FONT_FILE_BYTES) {
    warnings.push_back(path + " has " + std::to_string(file.st_size) + " bytes, not the font's " +
                       std::to_string(FONT_FILE_BYTES) + ": only the first " + std::to_string(FONT_FILE_BYTES) +
                       " are its glyphs");
  }
}

// The rows of pixel data the picture's run-length data holds, up to `rows`.
uint32_t decoded_rows(const std::string& bytes, std::size_t end, uint32_t row_bytes, uint32_t rows) {
  uint64_t produced = 0;
  const uint64_t wanted = uint64_t{row_bytes} * rows;
  for (std::size_t at = PCX_HEADER_BYTES; at < end && produced < wanted;) {
    const auto byte = static_cast<uint8_t>(bytes[at++]);
    // Both top bits set mark a run: the low six bits are its length and the next byte its value,
    // so 0xC5 0x10 counts as five pixels. Other bytes are one pixel each.
    if ((byte & 0xC0) == 0xC0) {
      // A run whose value byte would lie past the end adds nothing.
      if (at >= end) break;
      ++at;
      produced += byte & 0x3F;
    } else {
      ++produced;
    }
  }
  // The last run may overshoot, so the count is capped first; the division then drops a partial
  // row. With 320-byte rows, 63999 bytes make 199 rows. `row_bytes` must not be zero.
  return static_cast<uint32_t>(std::min(produced, wanted) / row_bytes);
}

void check_picture(const std::string& directory, std::vector<std::string>& warnings) {
  const std::string path = directory + "/tafi3.pcx";
  struct stat file {};
  // Missing or no file: the program stops and says so itself.
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This also keeps the header reads below in bounds and the subtraction for `palette_at` from
  // wrapping.
  if (bytes.size() < PCX_HEADER_BYTES + PCX_PALETTE_BLOCK_BYTES) return;  // the program says why
  const uint8_t bits = static_cast<uint8_t>(bytes[3]);
  const uint8_t planes = static_cast<uint8_t>(bytes[65]);
  if (bits != 8 || planes > 1) return;
  // Both row limits are inclusive: 0 to 199 gives 200. The cast wraps 0 to 65535 round to 0, which
  // is turned away below.
  const uint32_t height = static_cast<uint16_t>(word_at(bytes, 10) - word_at(bytes, 6) + 1);
  const uint32_t row_bytes = word_at(bytes, 66);
  const std::size_t palette_at = bytes.size() - PCX_PALETTE_BLOCK_BYTES;
  if (row_bytes == 0 || height == 0) return;
  const uint32_t rows = decoded_rows(bytes, palette_at, row_bytes, height);
  // The palette mark is tested only when all rows are present, so a picture gets one warning at
  // most.
  if (rows < height) {
    warnings.push_back(path + " is truncated: its pixel data holds " + std::to_string(rows) + " of its " +
                       std::to_string(height) + " rows; the rest of the picture will be missing");
  } else if (static_cast<uint8_t>(bytes[palette_at]) != PCX_PALETTE_MARK) {
    warnings.push_back(path + " has no 256-colour palette block at its end: its colours will be wrong");
  }
}

}  // namespace

std::vector<std::string> check_data_files(const std::string& directory) {
  std::vector<std::string> warnings;
  // Without the ".", an empty directory would make the paths start at the root, as in "/data.fnt".
  const std::string where = directory.empty() ? "." : directory;
  check_font(where, warnings);
  check_picture(where, warnings);
  return warnings;
}

}  // namespace host
