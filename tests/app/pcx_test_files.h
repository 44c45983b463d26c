// PCX files made by the tests themselves: a header, the pixel stream and the palette block,
// written into a scratch folder that each test gets afresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/pcx_picture.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace pcx_test {

using Bytes = std::vector<uint8_t>;

// A single-plane 8-bit header for a width x height picture at (0, 0).
inline PcxHeader header_for(uint16_t width, uint16_t height, uint16_t bytes_per_line = 0) {
  PcxHeader header;
  std::memset(&header, 0, sizeof header);
  header.manufacturer = 10;
  header.version = 5;
  header.encoding = 1;
  header.bits_per_pixel = 8;
  header.xmax = static_cast<uint16_t>(width - 1);
  header.ymax = static_cast<uint16_t>(height - 1);
  header.plane_count = 1;
  header.bytes_per_line = bytes_per_line != 0 ? bytes_per_line : width;
  return header;
}

// The 769-byte palette block: the marker and 256 entries, entry i being (i, 255 - i, i / 2).
inline Bytes palette_block(uint8_t marker = 0x0C) {
  Bytes block{marker};
  for (int i = 0; i < 256; ++i) {
    block.push_back(static_cast<uint8_t>(i));
    block.push_back(static_cast<uint8_t>(255 - i));
    block.push_back(static_cast<uint8_t>(i / 2));
  }
  return block;
}

inline Bytes pcx_file(const PcxHeader& header, const Bytes& pixel_stream,
                      const Bytes& palette = palette_block()) {
  Bytes file(sizeof header);
  std::memcpy(file.data(), &header, sizeof header);
  file.reserve(file.size() + pixel_stream.size() + palette.size());
  file.insert(file.end(), pixel_stream.begin(), pixel_stream.end());
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

// A fresh machine and a scratch folder; load() runs the reader and keeps what it returned.
class PcxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("loupe_pcx_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    pc::mem_free(picture);
    std::filesystem::remove_all(folder);
  }

  std::string write(const std::string& name, const Bytes& bytes) const {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  int load(const std::string& path) {
    pc::mem_free(picture);
    picture = nullptr;
    std::memset(&header, 0xA5, sizeof header);
    return load_pcx_picture(&picture, path.c_str(), &header);
  }

  Bytes picture_bytes(std::size_t count) const { return Bytes(picture, picture + count); }

  std::filesystem::path folder;
  PixelBuffer picture = nullptr;
  PcxHeader header{};
};

}  // namespace pcx_test
