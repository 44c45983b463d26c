// The PCX reader: the run-length codes, rows and their padding, short files, the palette block,
// and the files it refuses.
#include <cstring>

#include "display/palette.h"
#include "tests/app/pcx_test_files.h"

namespace pcx_test {
namespace {

struct DecodeCase {
  const char* what;
  uint16_t width, height, bytes_per_line;
  Bytes stream;
  Bytes pixels;
};

Bytes repeated(std::size_t count, uint8_t value) { return Bytes(count, value); }
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes counting(int first, int last) {
  Bytes bytes;
  for (int v = first; v <= last; ++v) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

TEST_F(PcxTest, DecodesLiteralsRunsAndRowsAsTheFileLaysThemOut) {
  const DecodeCase cases[] = {
      {"0x00..0xBF are single pixels", 192, 1, 0, counting(0x00, 0xBF), counting(0x00, 0xBF)},
      {"0xC1 v is one v", 3, 1, 0, {0xC1, 0xAA, 5, 6}, {0xAA, 5, 6}},
      {"0xFF v is 63 copies of v", 63, 1, 0, {0xFF, 7}, repeated(63, 7)},
      {"0xC0 v is consumed and writes nothing", 2, 1, 0, {0xC0, 0x55, 1, 2}, {1, 2}},
      {"a run of 10 starting 4 before a row end goes on into the next row", 8, 2, 0,
       {1, 2, 3, 4, 0xCA, 9, 5, 6}, {1, 2, 3, 4, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9, 9, 5, 6}},
      {"a run past the last row is cut at the end of the picture", 4, 1, 0, {0xC8, 3}, {3, 3, 3, 3}},
      {"odd width padded to even: the padding byte of each line is dropped", 5, 2, 6,
       {1, 2, 3, 4, 5, 0x77, 6, 7, 8, 9, 10, 0x77}, {1, 2, 3, 4, 5, /**/ 6, 7, 8, 9, 10}},
      {"a run through a line's padding goes on into the next row", 5, 2, 6,
       {0xC7, 8, 1, 2, 3, 4, 0}, {8, 8, 8, 8, 8, /**/ 8, 1, 2, 3, 4}},
      {"bytes per line below the width fill the start of each row", 4, 2, 2, {1, 2, 3, 4},
       {1, 2, 0, 0, /**/ 3, 4, 0, 0}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write("case.pcx", pcx_file(header_for(c.width, c.height, c.bytes_per_line), c.stream));
    ASSERT_EQ(load(path), 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture_bytes(c.pixels.size()), c.pixels);
  }
}

TEST_F(PcxTest, APictureOf610By790IsHeldRowAfterRow) {
  // Every row is one colour (its number modulo 190), written as runs of 63 and the rest.
  Bytes stream;
  for (int row = 0; row < 790; ++row) {
    const auto value = static_cast<uint8_t>(row % 190);
    for (int left = 610; left > 0; left -= 63) {
      stream.push_back(static_cast<uint8_t>(0xC0 | (left >= 63 ? 63 : left)));
      stream.push_back(value);
    }
  }
  ASSERT_EQ(load(write("tall.pcx", pcx_file(header_for(610, 790), stream))), 1);
  for (uint32_t row = 0; row < 790; ++row) {
    for (uint32_t column = 0; column < 610; column += 101) {
      ASSERT_EQ(picture[row * 610 + column], row % 190) << row << "," << column;
    }
  }
  EXPECT_EQ(picture[481899], 789 % 190);
  EXPECT_EQ(pc::live_allocations(), 1u);
}

// The pixel data runs out: the decoder reads on into the palette block (it cannot know where the
// data ends), then meets the end of the file; the rows after that stay 0, and the palette is
// still set.
TEST_F(PcxTest, AShortFileLeavesTheLaterRowsUntouched) {
  Bytes stream;
  for (int i = 0; i < 1000; ++i) stream.push_back(static_cast<uint8_t>(i % 150 + 1));
  Bytes palette{0x0C};
  for (int i = 0; i < 768; ++i) palette.push_back(static_cast<uint8_t>(i % 190));
  ASSERT_EQ(load(write("short.pcx", pcx_file(header_for(100, 40), stream, palette))), 1);
  const Bytes pixels = picture_bytes(100 * 40);
  const Bytes decoded = stream + palette;  // 1769 bytes: rows 0..16 and 69 bytes of row 17
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_EQ(pixels[i], i < decoded.size() ? decoded[i] : 0) << "pixel " << i;
  }
  for (int i = 0; i < 768; ++i) ASSERT_EQ(pc::dac()[i], (i % 190) >> 2) << i;
}

TEST_F(PcxTest, ThePaletteBlockIsTheLast768BytesWhateverItsMarker) {
  for (const uint8_t marker : {uint8_t{0x0C}, uint8_t{0x00}, uint8_t{0xFF}}) {
    SCOPED_TRACE(static_cast<int>(marker));
    Bytes palette = palette_block(marker);
    const uint8_t entries[6] = {0, 4, 252, 255, 3, 128};  // entries 0 and 1
    std::memcpy(&palette[1], entries, sizeof entries);
    ASSERT_EQ(load(write("palette.pcx", pcx_file(header_for(2, 1), {1, 2}, palette))), 1);
    const uint8_t dac_entries[6] = {0, 1, 63, 63, 0, 32};
    EXPECT_EQ(Bytes(pc::dac(), pc::dac() + 6), Bytes(dac_entries, dac_entries + 6));
    for (int i = 2; i < 256; ++i) {
      ASSERT_EQ(pc::dac()[3 * i], i >> 2);
      ASSERT_EQ(pc::dac()[3 * i + 1], (255 - i) >> 2);
    }
  }
}

TEST_F(PcxTest, HandsBackTheHeaderAsItStandsInTheFile) {
  PcxHeader written = header_for(3, 2);
  written.xmin = 10;
  written.xmax = 12;
  written.ymin = 100;
  written.ymax = 101;
  written.horizontal_resolution = 300;
  for (int i = 0; i < 48; ++i) written.ega_palette[i] = static_cast<uint8_t>(i * 5);
  for (int i = 0; i < 54; ++i) written.filler[i] = static_cast<uint8_t>(200 - i);
  written.manufacturer = 77;  // not tested by the reader
  written.version = 0;
  written.encoding = 9;
  ASSERT_EQ(load(write("header.pcx", pcx_file(written, {1, 2, 3, 4, 5, 6}))), 1);
  EXPECT_EQ(std::memcmp(&header, &written, sizeof header), 0);
  EXPECT_EQ(picture_bytes(6), (Bytes{1, 2, 3, 4, 5, 6}));
}

// Files that are refused: result 0, neither output written, nothing left allocated, the DAC as
// it was.
TEST_F(PcxTest, RefusesWhatItCannotRead) {
  PcxHeader planes = header_for(4, 2);
  planes.plane_count = 3;
  PcxHeader bits = header_for(4, 2);
  bits.bits_per_pixel = 4;
  const Bytes good = pcx_file(header_for(4, 2), {1, 2, 3, 4, 5, 6, 7, 8});
  struct Case {
    const char* what;
    bool create;
    Bytes file;
    const char* name;
    int fail_allocation;
  };
  const Case cases[] = {
      {"a missing file", false, {}, "missing.pcx", -1},
      {"a directory", false, {}, "", -1},
      {"a file of 0 bytes", true, {}, "empty.pcx", -1},
      {"a header alone", true, Bytes(good.begin(), good.begin() + 128), "header.pcx", -1},
      {"a truncated palette block", true, Bytes(good.begin(), good.end() - 300), "cut.pcx", -1},
      {"three colour planes", true, pcx_file(planes, repeated(24, 1)), "planes.pcx", -1},
      {"four bits per pixel", true, pcx_file(bits, repeated(8, 1)), "bits.pcx", -1},
      {"a picture that cannot be allocated", true, good, "good.pcx", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (folder / c.name).string();
    if (c.create) path = write(c.name, c.file);
    const Bytes dac_before(pc::dac(), pc::dac() + 768);
    const std::size_t allocations = pc::live_allocations();
    PixelBuffer untouched = reinterpret_cast<PixelBuffer>(&header);
    picture = untouched;
    std::memset(&header, 0xA5, sizeof header);
    pc::fail_allocation(c.fail_allocation);
    EXPECT_EQ(load_pcx_picture(&picture, path.c_str(), &header), 0);
    pc::fail_allocation(-1);
    EXPECT_EQ(picture, untouched);
    picture = nullptr;
    const Bytes header_bytes(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + 128);
    EXPECT_EQ(header_bytes, repeated(128, 0xA5));
    EXPECT_EQ(pc::live_allocations(), allocations);
    EXPECT_EQ(Bytes(pc::dac(), pc::dac() + 768), dac_before);
  }
}

// Headers that make no sense decode safely: everything lands inside the picture, whose size is
// what the header says in 16-bit arithmetic. (Under AddressSanitizer a stray access fails.)
TEST_F(PcxTest, NonsenseHeadersDecodeInsideThePicture) {
  struct Case {
    const char* what;
    uint16_t xmin, xmax, ymin, ymax, bytes_per_line;
    uint32_t size;
    bool decodes;
  };
  const Case cases[] = {
      {"xmax below xmin wraps to a width of 65534", 5, 2, 0, 0, 65534, 65534, true},
      {"ymax below ymin wraps to a height of 65535", 0, 0, 2, 0, 1, 65535, true},
      {"no bytes per line decodes nothing", 0, 199, 0, 9, 0, 2000, false},
      {"width 0", 1, 0, 0, 3, 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcxHeader h = header_for(1, 1);
    h.xmin = c.xmin;
    h.xmax = c.xmax;
    h.ymin = c.ymin;
    h.ymax = c.ymax;
    h.bytes_per_line = c.bytes_per_line;
    ASSERT_EQ(load(write("odd.pcx", pcx_file(h, {0xFF, 9, 0xFF, 9, 1, 2, 3}))), 1);
    if (c.decodes) {
      EXPECT_EQ(picture_bytes(129), repeated(126, 9) + Bytes({1, 2, 3}));
    } else if (c.size > 0) {
      EXPECT_EQ(picture[0], 0);
    }
    // The stream and the palette block after it cover far less than the picture.
    if (c.size > 0) {
      EXPECT_EQ(picture[c.size - 1], 0);
    }
  }
}

TEST_F(PcxTest, AHeaderOf65535By65535IsRefusedOrDecodedSafely) {
  PcxHeader h = header_for(1, 1);
  h.xmax = 65534;
  h.ymax = 65534;
  h.bytes_per_line = 65535;
  const int result = load(write("huge.pcx", pcx_file(h, {0xC5, 7})));
  if (result == 1) {
    EXPECT_EQ(picture_bytes(6), (Bytes{7, 7, 7, 7, 7, 0x0C}));
  } else {
    EXPECT_EQ(picture, nullptr);
  }
}

}  // namespace
}  // namespace pcx_test
