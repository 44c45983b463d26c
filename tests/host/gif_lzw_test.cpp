// The GIF recorder's own LZW coder: what giflib decodes from it is exactly the pixels coded, and
// the bytes are the very ones giflib's own encoder writes, for pictures that fill the code table
// many times over (noise), never (a flat one) and in between, at odd sizes and from a corner of
// a wider picture.
#include "host/capture/gif_lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Case {
  std::string name;
  int width, height;
  int stride;  // the picture's width: the rows coded are its first `width` columns
  std::vector<uint8_t> pixels;
};

Case make(const std::string& name, int width, int height, int stride, uint8_t (*pixel)(int x, int y)) {
  Case c{name, width, height, stride, {}};
  c.pixels.resize(static_cast<std::size_t>(stride) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < stride; ++x) c.pixels[static_cast<std::size_t>(y) * stride + x] = pixel(x, y);
  }
  return c;
}

std::vector<Case> cases() {
  return {
      make("noise", 640, 480, 640, [](int x, int y) { return static_cast<uint8_t>(((x * 7919u + y * 104729u) * 2654435761u) >> 24); }),
      make("flat", 640, 480, 640, [](int, int) { return uint8_t{7}; }),
      make("scrolled_stripes", 301, 203, 640, [](int x, int y) { return static_cast<uint8_t>((x / 3 + y * 5) % 40); }),
      make("one_pixel", 1, 1, 1, [](int, int) { return uint8_t{255}; }),
      make("one_column", 1, 333, 9, [](int x, int y) { return static_cast<uint8_t>(x * 31 + y / 2); }),
      make("odd_size_few_colours", 17, 13, 17, [](int x, int y) { return static_cast<uint8_t>((x * x + y) % 3); }),
      // Like a photograph: smooth shades with a little grain, strings of a few pixels.
      make("grainy_shades", 640, 480, 640, [](int x, int y) {
        return static_cast<uint8_t>((x + y) / 5 + (((x * 7919u + y * 104729u) * 2654435761u) >> 30));
      }),
  };
}

// Noise of one width and growing heights: the data's length runs through every remainder of
// the sub-block size, so some image ends with a full block of 255 bytes.
std::vector<Case> block_ends() {
  std::vector<Case> sweep;
  for (int height = 1; height <= 160; ++height) {
    sweep.push_back(make("noise_rows_" + std::to_string(height), 13, height, 13,
                         [](int x, int y) { return static_cast<uint8_t>(((x * 7919u + y * 104729u) * 2654435761u) >> 24); }));
  }
  return sweep;
}

// True when the image data's last sub-block before the empty one is a full one.
bool ends_with_a_full_block(const std::vector<uint8_t>& data) {
  std::size_t at = 1, last = 0;
  while (at < data.size() && data[at] != 0) {
    last = data[at];
    at += data[at] + 1u;
  }
  return last == 255;
}

struct Memory {
  std::vector<uint8_t> bytes;
  std::size_t read_at = 0;
};

int write_to_memory(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* memory = static_cast<Memory*>(gif->UserData);
  memory->bytes.insert(memory->bytes.end(), bytes, bytes + size);
  return size;
}

int read_from_memory(GifFileType* gif, GifByteType* bytes, int size) {
  auto* memory = static_cast<Memory*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), memory->bytes.size() - memory->read_at);
  std::memcpy(bytes, memory->bytes.data() + memory->read_at, n);
  memory->read_at += n;
  return static_cast<int>(n);
}

// A whole file of the one image as giflib writes it; `image_data_at` is where its LZW data starts.
Memory giflib_file(const Case& c, std::size_t& image_data_at) {
  Memory memory;
  int error = 0;
  GifFileType* gif = EGifOpen(&memory, write_to_memory, &error);
  std::vector<GifColorType> colours(256);
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EXPECT_EQ(EGifPutScreenDesc(gif, c.width, c.height, 8, 0, map), GIF_OK);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, c.width, c.height, false, nullptr), GIF_OK);
  image_data_at = memory.bytes.size() - 1;  // the minimum code size byte is written already
  std::vector<GifPixelType> row(static_cast<std::size_t>(c.width));
  for (int y = 0; y < c.height; ++y) {
    std::copy_n(&c.pixels[static_cast<std::size_t>(y) * c.stride], c.width, row.begin());
    EXPECT_EQ(EGifPutLine(gif, row.data(), c.width), GIF_OK);
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  return memory;
}

TEST(GifLzw, GiflibDecodesThePixelsCodedAndGiflibWouldHaveWrittenTheSameBytes) {
  host::GifLzwEncoder encoder;  // one encoder for all, as a recording reuses it frame after frame
  std::vector<Case> all = cases();
  const std::vector<Case> sweep = block_ends();
  all.insert(all.end(), sweep.begin(), sweep.end());
  int full_last_blocks = 0;
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    std::size_t data_at = 0;
    Memory file = giflib_file(c, data_at);
    const std::vector<uint8_t> theirs(file.bytes.begin() + static_cast<std::ptrdiff_t>(data_at), file.bytes.end() - 1);
    std::vector<uint8_t> ours;
    encoder.encode(c.pixels.data(), c.width, c.height, c.stride, ours);
    EXPECT_EQ(ours, theirs);
    full_last_blocks += ends_with_a_full_block(ours);

    // Our data in giflib's file, read back by giflib.
    file.bytes.resize(data_at);
    file.bytes.insert(file.bytes.end(), ours.begin(), ours.end());
    file.bytes.push_back(';');
    int error = 0;
    GifFileType* gif = DGifOpen(&file, read_from_memory, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    ASSERT_EQ(gif->ImageCount, 1);
    const GifByteType* decoded = gif->SavedImages[0].RasterBits;
    bool same = true;
    for (int y = 0; y < c.height && same; ++y) {
      same = std::memcmp(decoded + static_cast<std::size_t>(y) * c.width, &c.pixels[static_cast<std::size_t>(y) * c.stride],
                         static_cast<std::size_t>(c.width)) == 0;
    }
    EXPECT_TRUE(same) << "the decoded pixels differ";
    DGifCloseFile(gif, &error);
  }
  EXPECT_GT(full_last_blocks, 0) << "no image ended with a full sub-block";
}

}  // namespace
