// The PCX reader: the run-length codes, rows and their padding, short files, the palette block,
// and the files it refuses.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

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
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write("case.pcx", pcx_file(header_for(c.width, c.height, c.bytes_per_line), c.stream));
    ASSERT_EQ(load(path), 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture_bytes(c.pixels.size()), c.pixels);
  }
}

// Long streams of single pixels and runs of every length (0 and 63 among them, codes split
// between two of the reader's blocks, runs across rows and through padding) decode as a plain
// byte-by-byte decoder decodes them, with and without padding.
TEST_F(PcxTest, LongMixedStreamsDecodeAsThePlainDecoderDoes) {
  struct Shape {
    uint16_t width, height, bytes_per_line;
  };
  for (const Shape shape : {Shape{640, 400, 0}, Shape{321, 300, 322}, Shape{97, 700, 0}}) {
    SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
    const uint32_t line = shape.bytes_per_line != 0 ? shape.bytes_per_line : shape.width;
    Bytes stream, expected(uint32_t{shape.width} * shape.height, 0);
    uint32_t seed = 12345, position = 0;  // in scan-line bytes
    const auto random = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    const auto put = [&](uint8_t value, uint32_t count) {
      for (; count > 0 && position < line * shape.height; --count, ++position) {
        if (position % line < shape.width) expected[position / line * shape.width + position % line] = value;
      }
    };
    while (position < line * shape.height) {
      const uint32_t pick = random() % 8;
      if (pick < 4) {
        const auto value = static_cast<uint8_t>(random() % 0xC0);
        stream.push_back(value);
        put(value, 1);
      } else {
        const uint32_t count = pick == 7 ? random() % 64 : random() % 5;
        const auto value = static_cast<uint8_t>(random());
        stream.push_back(static_cast<uint8_t>(0xC0 | count));
        stream.push_back(value);
        put(value, count);
      }
    }
    ASSERT_EQ(load(write("mixed.pcx", pcx_file(header_for(shape.width, shape.height, shape.bytes_per_line), stream))), 1);
    ASSERT_GT(stream.size(), 16384u);  // more than one of the reader's blocks
    EXPECT_EQ(picture_bytes(expected.size()), expected);
  }
}

// The plain decoder, a byte at a time: what every stream must decode to.
Bytes plain_decode(const Bytes& stream, uint32_t width, uint32_t height, uint32_t line) {
  Bytes pixels(width * height, 0);
  uint32_t position = 0;
  for (std::size_t i = 0; i < stream.size() && position < line * height;) {
    uint8_t value = stream[i++];
    uint32_t count = 1;
    if (value >= 0xC0) {
      if (i == stream.size()) break;
      count = value & 0x3Fu;
      value = stream[i++];
    }
    for (; count > 0 && position < line * height; --count, ++position) {
      if (position % line < width) pixels[position / line * width + position % line] = value;
    }
  }
  return pixels;
}

// Random streams of every kind of code (literals, runs of 0 to 63, runs of high pixel values,
// long stretches of high bytes), over widths with and without padding, cut short at random
// points or running past the picture, decode as the plain decoder decodes them.
TEST_F(PcxTest, RandomStreamsCutAnywhereDecodeAsThePlainDecoderDoes) {
  uint32_t seed = 2027;
  const auto random = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int trial = 0; trial < 60; ++trial) {
    const auto width = static_cast<uint16_t>(1 + random() % (trial < 30 ? 700 : 90));
    const auto height = static_cast<uint16_t>(1 + random() % 200);
    const auto padding = static_cast<uint16_t>(trial % 3 == 0 ? random() % 5 : 0);
    const uint32_t line = uint32_t{width} + padding;
    const uint32_t high_share = random() % 8;  // how often a literal would be a high byte
    Bytes stream;
    const uint32_t target = line * height * (random() % 4 == 0 ? 1u : 2u) / 3 + random() % 200;
    for (uint32_t produced = 0; produced < target;) {
      const uint32_t pick = random() % 16;
      if (pick < 7) {
        stream.push_back(static_cast<uint8_t>(random() % 0xC0));
        ++produced;
      } else {
        const uint32_t count = pick < 7 + high_share ? 1 : pick == 15 ? random() % 64 : random() % 6;
        stream.push_back(static_cast<uint8_t>(0xC0 | count));
        stream.push_back(static_cast<uint8_t>(pick < 12 ? 0xC0 | random() : random()));
        produced += count;
      }
    }
    const std::size_t kept = random() % 5 == 0 ? stream.size() : random() % (stream.size() + 1);
    stream.resize(std::max<std::size_t>(kept, 1));
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << width << " x " << height << ", line " << line
                                    << ", " << stream.size() << " bytes");
    ASSERT_EQ(load(write("random.pcx", pcx_file(header_for(width, height, static_cast<uint16_t>(padding == 0 ? 0 : line)), stream))), 1);
    const Bytes expected = plain_decode(stream, width, height, line);
    const Bytes decoded = picture_bytes(expected.size());
    const auto differ = std::mismatch(decoded.begin(), decoded.end(), expected.begin());
    ASSERT_EQ(differ.first, decoded.end()) << "first different pixel " << (differ.first - decoded.begin()) << ": "
                                           << int{*differ.first} << " instead of " << int{*differ.second};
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

// Files that are refused: result 0, the fault recorded, neither output written, nothing left
// allocated, the DAC as it was.
TEST_F(PcxTest, RefusesWhatItCannotReadAndHeadersThatDescribeNoPicture) {
  const auto with = [](uint16_t xmin, uint16_t xmax, uint16_t ymin, uint16_t ymax, uint16_t bytes_per_line) {
    PcxHeader h = header_for(1, 1);
    h.xmin = xmin;
    h.xmax = xmax;
    h.ymin = ymin;
    h.ymax = ymax;
    h.bytes_per_line = bytes_per_line;
    return h;
  };
  PcxHeader planes = header_for(4, 2);
  planes.plane_count = 3;
  PcxHeader no_planes = header_for(4, 2);
  no_planes.plane_count = 0;
  const Bytes good = pcx_file(header_for(4, 2), {1, 2, 3, 4, 5, 6, 7, 8});
  const Bytes stream{0xFF, 9, 0xFF, 9, 1, 2, 3};
  // 1000 pixel bytes for a 100 x 40 picture, and no palette marker after them: the pixels would
  // need the last 769 bytes.
  Bytes short_stream;
  for (int i = 0; i < 1000; ++i) short_stream.push_back(static_cast<uint8_t>(i % 150 + 1));
  struct Case {
    const char* what;
    bool create;
    Bytes file;
    const char* name;
    PcxFault fault;
    int fail_allocation = -1;
  };
  const Case cases[] = {
      {"a missing file", false, {}, "missing.pcx", PCX_FAULT_CANNOT_OPEN},
      {"a directory", false, {}, "", PCX_FAULT_CANNOT_OPEN},
      {"a file of 0 bytes", true, {}, "empty.pcx", PCX_FAULT_TOO_SHORT},
      {"a header alone", true, Bytes(good.begin(), good.begin() + 128), "header.pcx", PCX_FAULT_TOO_SHORT},
      {"a truncated palette block", true, Bytes(good.begin(), good.end() - 300), "cut.pcx", PCX_FAULT_TOO_SHORT},
      {"three colour planes", true, pcx_file(planes, repeated(24, 1)), "planes.pcx", PCX_FAULT_PLANES},
      {"xmax below xmin", true, pcx_file(with(5, 2, 0, 0, 65534), stream), "x.pcx", PCX_FAULT_NO_PICTURE},
      {"ymax below ymin", true, pcx_file(with(0, 0, 2, 0, 1), stream), "y.pcx", PCX_FAULT_NO_PICTURE},
      {"a width that wraps to 0", true, pcx_file(with(0, 65535, 0, 0, 65535), stream), "w.pcx", PCX_FAULT_NO_PICTURE},
      {"a height that wraps to 0", true, pcx_file(with(0, 0, 0, 65535, 1), stream), "h.pcx", PCX_FAULT_NO_PICTURE},
      {"no bytes per line", true, pcx_file(with(0, 199, 0, 9, 0), stream), "bpl0.pcx", PCX_FAULT_LINE_LENGTH},
      {"bytes per line below the width", true, pcx_file(header_for(4, 2, 2), {1, 2, 3, 4}), "bpl.pcx",
       PCX_FAULT_LINE_LENGTH},
      {"no colour plane", true, pcx_file(no_planes, repeated(8, 1)), "noplane.pcx", PCX_FAULT_LINE_LENGTH},
      {"65535 x 65535, more than the machine's memory", true, pcx_file(with(0, 65534, 0, 65534, 65535), {0xC5, 7}),
       "huge.pcx", PCX_FAULT_NO_MEMORY},
      {"pixels that end early, no palette marker after them", true,
       pcx_file(header_for(100, 40), short_stream, palette_block(0x00)), "short.pcx", PCX_FAULT_NO_PALETTE},
      {"a picture that cannot be allocated", true, good, "good.pcx", PCX_FAULT_NO_MEMORY, 0},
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
    EXPECT_EQ(pcx_fault, c.fault);
    EXPECT_EQ(picture, untouched);
    picture = nullptr;
    const Bytes header_bytes(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + 128);
    EXPECT_EQ(header_bytes, repeated(128, 0xA5));
    EXPECT_EQ(pc::live_allocations(), allocations);
    EXPECT_EQ(Bytes(pc::dac(), pc::dac() + 768), dac_before);
  }
}

// A named pipe is refused at once, where opening it would wait for a writer for ever; a file far
// longer than its picture can be (its length past 32 bits, sparse) is refused by its length, as
// a file of that length, never as one whose length wrapped round to a small one.
TEST_F(PcxTest, APipeOrAFileLongerThanItsPictureCanBeIsRefused) {
  const std::string pipe = (folder / "pipe.pcx").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(load(pipe), 0);
  EXPECT_EQ(pcx_fault, PCX_FAULT_CANNOT_OPEN);
  const Bytes small = pcx_file(header_for(63, 1), {0xFF, 7});
  for (const std::uintmax_t padding : {std::uintmax_t{1}, std::uintmax_t{4} << 30, std::uintmax_t{3} << 30}) {
    SCOPED_TRACE(padding);
    const std::string path = write("long.pcx", small);
    const auto longest_bytes = static_cast<std::uintmax_t>(pcx_most_file_bytes(header_for(63, 1)));
    std::filesystem::resize_file(path, longest_bytes + padding);
    EXPECT_EQ(load(path), 0);
    EXPECT_EQ(pcx_fault, PCX_FAULT_TOO_LONG);
  }
  // The longest the picture's file can be: every scan-line byte a run code and its value.
  const Bytes longest = pcx_file(header_for(63, 1), Bytes(2 * 63, 0xC1));
  EXPECT_EQ(longest.size(), 128u + 126u + 769u);
  EXPECT_EQ(load(write("longest.pcx", longest)), 1);
}

// The least file for a size is accepted: two bytes encode 63 pixels, and a picture whose last
// run ends where the palette block begins loads with that palette.
TEST_F(PcxTest, AcceptsTheMostPixelsItsBytesCanEncode) {
  ASSERT_EQ(load(write("63.pcx", pcx_file(header_for(63, 1), {0xFF, 7}))), 1);
  EXPECT_EQ(pcx_fault, PCX_FAULT_NONE);
  EXPECT_EQ(picture_bytes(63), repeated(63, 7));
  EXPECT_EQ(pc::dac()[3 * 255], 255 >> 2);
}

// Pixels that end before the picture is full, with the palette block after them: the rows not
// reached stay as they are (0), the palette reaches the DAC and the picture loads, whatever the
// header's bits per pixel say.
TEST_F(PcxTest, PixelsThatEndEarlyLeaveTheRestAndThePaletteIsWrittenAllTheSame) {
  Bytes stream;
  for (int i = 0; i < 1000; ++i) stream.push_back(static_cast<uint8_t>(i % 150 + 1));
  const struct {
    const char* what;
    PcxHeader header;
    Bytes stream;
    std::size_t decoded;
  } cases[] = {
      {"1000 pixels of a 100 x 40 picture", header_for(100, 40), stream, 1000},
      {"a run code whose value byte would be the marker", header_for(100, 40), {5, 6, 0xC9}, 2},
      {"one pixel more than two bytes can encode", header_for(64, 1), {0xFF, 7}, 63},
      {"65535 x 1 from a few bytes", header_for(65535, 1), {0xC5, 7}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(load(write("short.pcx", pcx_file(c.header, c.stream))), 1);
    EXPECT_EQ(pcx_fault, PCX_FAULT_NONE);
    const uint32_t pixels = uint32_t{c.header.xmax} + 1;
    const Bytes all = picture_bytes(pixels * (c.header.ymax + 1u));
    EXPECT_EQ(std::count(all.begin() + static_cast<std::ptrdiff_t>(c.decoded), all.end(), 0),
              static_cast<std::ptrdiff_t>(all.size() - c.decoded));
    EXPECT_NE(all[c.decoded - 1], 0);
    EXPECT_EQ(pc::dac()[3 * 200], 200 >> 2);
    EXPECT_EQ(pc::dac()[3 * 200 + 1], 55 >> 2);
  }
  // A bits-per-pixel byte other than 8 is decoded all the same.
  PcxHeader four_bits = header_for(4, 2);
  four_bits.bits_per_pixel = 4;
  ASSERT_EQ(load(write("bits.pcx", pcx_file(four_bits, {1, 2, 3, 4, 5, 6, 7, 8}))), 1);
  EXPECT_EQ(picture_bytes(8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace pcx_test
