// The built-in and shipped pictures: the demonstration's "tafi3.pcx", the dialog's sky and the
// two mode-box images. These check the files and tables themselves, not the code that reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/sky_picture.h"
#include "editor/mode_images.h"

namespace {

constexpr uint8_t LENS_TRANSPARENT = 0;
constexpr uint8_t CAPTION_COLOUR = 192;

uint16_t le16(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

class ShippedPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(std::string(LOUPE_SOURCE_DIR) + "/data/tafi3.pcx", std::ios::binary);
    file_ = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<uint8_t> file_;

  // Decodes the run-length scan lines the way PCX writers lay them out (runs end with their
  // line); empty when the data does not end exactly at the palette block.
  static std::vector<uint8_t> decode(uint16_t width, uint16_t height, uint16_t bytes_per_line) {
    std::vector<uint8_t> pixels;
    size_t at = 128;
    const size_t end = file_.size() - 769;
    for (uint16_t row = 0; row < height; ++row) {
      std::vector<uint8_t> line;
      while (line.size() < bytes_per_line) {
        if (at >= end) return {};
        const uint8_t c = file_[at++];
        if ((c & 0xC0) == 0xC0) {
          if (at >= end) return {};
          line.insert(line.end(), c & 0x3F, file_[at++]);
        } else {
          line.push_back(c);
        }
      }
      if (line.size() != bytes_per_line) return {};
      pixels.insert(pixels.end(), line.begin(), line.begin() + width);
    }
    if (at != end) return {};
    return pixels;
  }

  // The DAC colour (6-bit components) of a palette entry of the file.
  static std::array<uint8_t, 3> colour(uint8_t entry) {
    const size_t base = file_.size() - 768 + 3u * entry;
    return {static_cast<uint8_t>(file_[base] >> 2), static_cast<uint8_t>(file_[base + 1] >> 2),
            static_cast<uint8_t>(file_[base + 2] >> 2)};
  }
};
std::vector<uint8_t> ShippedPicture::file_;

TEST_F(ShippedPicture, HeaderDescribesAn8BitSinglePlane640x800PictureWithPalette) {
  ASSERT_GT(file_.size(), 128u + 769u);
  EXPECT_EQ(file_[0], 10);  // manufacturer
  EXPECT_EQ(file_[2], 1);   // run-length encoded
  EXPECT_EQ(file_[3], 8);   // bits per pixel
  EXPECT_EQ(le16(file_, 8) - le16(file_, 4) + 1, 640);   // width
  EXPECT_EQ(le16(file_, 10) - le16(file_, 6) + 1, 800);  // height
  EXPECT_EQ(file_[65], 1);                               // planes
  EXPECT_EQ(le16(file_, 66), 640);                       // bytes per line, even
  EXPECT_EQ(file_[file_.size() - 769], 0x0C);            // 256-colour palette marker
}

TEST_F(ShippedPicture, LeavesTheLensAndCaptionColoursFree) {
  ASSERT_GT(file_.size(), 128u + 769u);
  const std::vector<uint8_t> pixels = decode(640, 800, le16(file_, 66));
  ASSERT_EQ(pixels.size(), 640u * 800u) << "scan lines do not end at the palette block";

  // A picture pixel of 0 would let the unmagnified picture show through the lens.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), LENS_TRANSPARENT), 0);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), CAPTION_COLOUR), 0);
  EXPECT_EQ(colour(0), (std::array<uint8_t, 3>{0, 0, 0})) << "the border around the view";

  // Under the captions (drawn at (120, 710) and (70, 750), 32 rows high) the picture stays
  // well below the caption colour's brightness, so the captions stand out.
  const auto brightness = [](std::array<uint8_t, 3> c) { return 2 * c[0] + 3 * c[1] + c[2]; };
  const int caption_brightness = brightness(colour(CAPTION_COLOUR));
  int brightest = 0;
  for (int y = 706; y < 785; ++y) {
    for (int x = 66; x < 594; ++x) {
      brightest = std::max(brightest, brightness(colour(pixels[y * 640 + x])));
    }
  }
  EXPECT_LT(brightest * 2, caption_brightness);
}

TEST(SkyPicture, UsesOnlyTheSkyRamp) {
  std::set<uint8_t> used(std::begin(sky_picture), std::end(sky_picture));
  EXPECT_GE(*used.begin(), SKY_RAMP_FIRST);
  EXPECT_LE(*used.rbegin(), SKY_RAMP_LAST);
  // The part the dialog shows, (60, 170) and 334 x 194, holds sky and cloud, not one flat tone.
  std::set<uint8_t> shown;
  for (int y = 170; y < 170 + 194; ++y) {
    shown.insert(&sky_picture[y * SKY_PICTURE_WIDTH + 60], &sky_picture[y * SKY_PICTURE_WIDTH + 394]);
  }
  EXPECT_GE(shown.size(), 8u);
}

TEST(SkyPicture, PaletteHoldsTheDialogColours) {
  struct Entry {
    int index;
    uint8_t red, green, blue;
  };
  const Entry entries[] = {
      {11, 47, 47, 0}, {19, 63, 63, 63}, {20, 60, 60, 60}, {22, 31, 31, 31}, {23, 21, 21, 21},
      {240, 0, 9, 0},  {254, 54, 63, 63},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(sky_palette.bytes[3 * e.index], e.red);
    EXPECT_EQ(sky_palette.bytes[3 * e.index + 1], e.green);
    EXPECT_EQ(sky_palette.bytes[3 * e.index + 2], e.blue);
  }
  EXPECT_TRUE(std::all_of(std::begin(sky_palette.bytes), std::end(sky_palette.bytes),
                          [](uint8_t v) { return v <= 63; }));
}

// The Hangul label and the Latin word sit side by side, in the order each mode's image gives.
TEST(ModeImages, ShowTheLabelsInTheirOrder) {
  struct Case {
    const char* name;
    const ModeImage& image;
    bool hangul_first;
  };
  const Case cases[] = {{"hangul", hangul_mode_image, true}, {"english", english_mode_image, false}};
  constexpr uint8_t HANGUL = 14, LATIN = 15, SHADOW = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int hangul_left = MODE_IMAGE_WIDTH, hangul_right = -1;
    int latin_left = MODE_IMAGE_WIDTH, latin_right = -1;
    int transparent = 0;
    for (int y = 0; y < MODE_IMAGE_HEIGHT; ++y) {
      for (int x = 0; x < MODE_IMAGE_WIDTH; ++x) {
        const uint8_t p = c.image.pixels[y * MODE_IMAGE_WIDTH + x];
        ASSERT_TRUE(p == 0 || p == HANGUL || p == LATIN || p == SHADOW) << x << "," << y;
        if (p == HANGUL) hangul_left = std::min(hangul_left, x), hangul_right = std::max(hangul_right, x);
        if (p == LATIN) latin_left = std::min(latin_left, x), latin_right = std::max(latin_right, x);
        transparent += p == 0;
      }
    }
    ASSERT_GE(hangul_right, 0);
    ASSERT_GE(latin_right, 0);
    if (c.hangul_first) {
      EXPECT_LT(hangul_right, latin_left);
    } else {
      EXPECT_LT(latin_right, hangul_left);
    }
    // The box's face shows through around the letters.
    EXPECT_GT(transparent, MODE_IMAGE_WIDTH * MODE_IMAGE_HEIGHT / 2);
  }
}

}  // namespace
