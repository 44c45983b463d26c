// The reader against PCX files written by two independent encoders (ImageMagick and Pillow; see
// pcx_fixtures/make_fixtures.py): the same colours at every pixel as the encoders' source.
#include <fstream>
#include <string>

#include "tests/app/pcx_test_files.h"

namespace pcx_test {
namespace {

struct Ppm {
  uint32_t width = 0, height = 0;
  Bytes rgb;
};

// The binary PPM that the fixture script writes: "P6\n<w> <h>\n255\n" and the RGB bytes.
Ppm read_ppm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max_value = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> max_value;
  in.get();
  ppm.rgb.resize(ppm.width * ppm.height * 3);
  in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(max_value, 255);
  EXPECT_TRUE(in) << path;
  return ppm;
}

TEST_F(PcxTest, ReadsWhatImageMagickAndPillowWrite) {
  const std::string fixtures = std::string(LOUPE_SOURCE_DIR) + "/tests/app/pcx_fixtures/";
  for (const char* size : {"37x23", "130x20"}) {
    const Ppm source = read_ppm(fixtures + "source_" + size + ".ppm");
    for (const char* encoder : {"imagemagick", "pillow"}) {
      const std::string file = std::string(encoder) + "_" + size + ".pcx";
      SCOPED_TRACE(file);
      ASSERT_EQ(load(fixtures + file), 1);
      EXPECT_EQ(header.xmax - header.xmin + 1u, source.width);
      EXPECT_EQ(header.ymax - header.ymin + 1u, source.height);
      for (uint32_t i = 0; i < source.width * source.height; ++i) {
        const uint8_t* entry = pc::dac() + 3 * picture[i];
        for (int k = 0; k < 3; ++k) {
          ASSERT_EQ(entry[k], source.rgb[3 * i + k] >> 2)
              << "pixel (" << i % source.width << ", " << i / source.width << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace pcx_test
