// The video window as the card decodes it: loads through the read bank, stores through the write
// bank, moves from one to the other, moves of many rows, and nothing at all outside the graphics
// modes; and the runtime's copy of many rows between memory images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"

namespace {

class VideoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::power_on(pc::Profile{});  // ET4000
    pc::Registers regs;
    regs.set_ax(0x002E);  // 640 x 480 x 256
    pc::int86(0x10, regs);
  }
  static uint8_t vram(uint32_t address) { return pc::video_memory()[address]; }
};

TEST_F(VideoWindow, LoadsComeFromTheReadBankAndStoresGoToTheWriteBank) {
  pc::outportb(0x3CD, 0x35);  // read bank 3, write bank 5
  EXPECT_EQ(pc::read_bank(), 3u);
  EXPECT_EQ(pc::write_bank(), 5u);
  pc::window_poke(10, 0xAB);
  EXPECT_EQ(vram(5 * 65536 + 10), 0xAB);
  EXPECT_EQ(vram(3 * 65536 + 10), 0x00);
  EXPECT_EQ(pc::window_peek(10), 0x00);  // bank 3 still holds what it held

  const std::array<uint8_t, 4> pattern{1, 2, 3, 4};
  pc::window_put(100, pattern.data(), pattern.size());
  std::array<uint8_t, 4> back{};
  pc::window_get(back.data(), 100, back.size());
  EXPECT_EQ(back, (std::array<uint8_t, 4>{}));
  pc::outportb(0x3CD, 0x55);
  pc::window_get(back.data(), 100, back.size());
  EXPECT_EQ(back, pattern);
}

TEST_F(VideoWindow, AMoveWithinTheWindowCopiesFromTheReadBankToTheWriteBank) {
  pc::outportb(0x3CD, 0x55);
  for (uint16_t i = 0; i < 256; ++i) pc::window_poke(i, static_cast<uint8_t>(i ^ 0x5A));
  pc::outportb(0x3CD, 0x56);  // read bank 5, write bank 6
  pc::window_move(1000, 0, 256);
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(vram(6 * 65536 + 1000 + i), (i ^ 0x5A)) << i;
  EXPECT_EQ(vram(5 * 65536 + 1000), 0);  // the read bank is left as it was
}

TEST_F(VideoWindow, BlockMovesStopAtTheEndOfTheWindow) {
  const std::array<uint8_t, 8> bytes{9, 9, 9, 9, 9, 9, 9, 9};
  pc::window_put(65532, bytes.data(), bytes.size());
  EXPECT_EQ(vram(65535), 9);
  EXPECT_EQ(vram(65536), 0);  // the next bank is not reached
  pc::window_fill(65535, 7, 100);
  EXPECT_EQ(vram(65535), 7);
  EXPECT_EQ(vram(65536), 0);
}

// A move of rows is one block move per row, at every width the row copies treat apart (below one
// vector, between vectors, many vectors), at odd offsets, through read and write banks set
// apart, with a free bus and with one that is charged, and for rows reaching past the window.
TEST(VideoWindowRows, AMoveOfRowsIsOneBlockMovePerRow) {
  struct Case {
    uint32_t offset, window_stride, width, rows;
  };
  const Case cases[] = {{0, 640, 610, 100},   {15, 640, 610, 50},  {3207, 640, 1, 9},   {7, 700, 17, 20},
                        {33, 640, 63, 40},    {64, 640, 64, 40},   {1, 640, 127, 30},   {5, 1024, 128, 60},
                        {65000, 640, 640, 3}, {60000, 800, 300, 8}, {100, 640, 640, 102}};
  for (const bool free_bus : {true, false}) {
    pc::Profile profile;
    if (free_bus) profile.video_bus_bytes_per_second = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "offset " << c.offset << " width " << c.width << " rows " << c.rows
                                      << (free_bus ? " free bus" : " charged bus"));
      const uint32_t image_stride = c.width + 3;
      std::vector<uint8_t> image(image_stride * c.rows);
      for (uint32_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
      // The expected screen: one block move per row, on a freshly switched-on machine.
      auto switch_on = [&] {
        pc::power_on(profile);
        pc::Registers regs;
        regs.set_ax(0x002E);
        pc::int86(0x10, regs);
        pc::outportb(0x3CD, 0x21);  // read bank 1, write bank 2
      };
      switch_on();
      for (uint32_t r = 0; r < c.rows; ++r) pc::window_put(c.offset + r * c.window_stride, &image[r * image_stride], c.width);
      const std::vector<uint8_t> expected(pc::video_memory(), pc::video_memory() + 4 * 65536);
      std::vector<uint8_t> expected_back(image.size(), 0xEE);
      pc::outportb(0x3CD, 0x22);
      for (uint32_t r = 0; r < c.rows; ++r) pc::window_get(&expected_back[r * image_stride], c.offset + r * c.window_stride, c.width);
      switch_on();
      pc::window_put_rows(c.offset, c.window_stride, image.data(), image_stride, c.width, c.rows);
      EXPECT_EQ(std::vector<uint8_t>(pc::video_memory(), pc::video_memory() + 4 * 65536), expected);
      std::vector<uint8_t> back(image.size(), 0xEE);
      pc::outportb(0x3CD, 0x22);
      pc::window_get_rows(back.data(), image_stride, c.offset, c.window_stride, c.width, c.rows);
      EXPECT_EQ(back, expected_back);
    }
  }
}

// The runtime's copy of rows is one mem_copy per row, in bytes and in the processor's time.
TEST(MemoryRows, ACopyOfRowsIsOneCopyPerRow) {
  for (const uint32_t clock_khz : {0u, 66000u}) {
    for (const uint32_t width : {1u, 31u, 64u, 150u, 610u}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " clock " << clock_khz);
      constexpr uint32_t ROWS = 37, SOURCE_STRIDE = 640, TARGET_STRIDE = 700;
      std::vector<uint8_t> source(SOURCE_STRIDE * ROWS);
      for (uint32_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 13 + 5);
      pc::Profile profile;
      profile.processor.clock_khz = clock_khz;
      std::vector<uint8_t> expected(TARGET_STRIDE * ROWS, 0xEE), copied(expected);
      pc::power_on(profile);
      for (uint32_t r = 0; r < ROWS; ++r) pc::mem_copy(&expected[r * TARGET_STRIDE + 3], &source[r * SOURCE_STRIDE], width);
      const uint64_t expected_ns = pc::now_ns();
      pc::power_on(profile);
      pc::mem_copy_rows(&copied[3], TARGET_STRIDE, source.data(), SOURCE_STRIDE, width, ROWS);
      EXPECT_EQ(copied, expected);
      EXPECT_EQ(pc::now_ns(), expected_ns);
    }
  }
}

// Every row lands whole and alone, whatever the two sides' alignments: the copy's partial first
// and last blocks store nothing before or after a row (the gap between rows keeps its bytes). The
// strides of whole 64-byte lines take the rows of three lines and more through aligned loads; the
// source ends with its last row, so that a load past it shows under the address sanitizer.
TEST(MemoryRows, ACopyOfRowsStoresOnlyItsRowsAtEveryAlignment) {
  pc::Profile free_processor;  // no time to charge: one copy of all the rows
  free_processor.processor.clock_khz = 0;
  pc::power_on(free_processor);
  constexpr uint32_t ROWS = 3;
  struct Case {
    uint32_t stride;
    std::vector<uint32_t> widths;
  };
  const Case cases[] = {
      {160, {1, 2, 33, 63, 64, 65, 100, 127, 128, 129, 150}},
      {640, {1, 64, 65, 127, 128, 129, 130, 191, 192, 193, 255, 256, 257, 320, 383, 384, 385, 610, 640}},
  };
  for (const Case& c : cases) {
    for (const uint32_t width : c.widths) {
      for (uint32_t target_at = 0; target_at < 64; ++target_at) {
        const uint32_t shifted = (target_at * 7 + width) % 64;
        for (const uint32_t source_at : {shifted, target_at, (target_at + 1) % 64, (target_at + 63) % 64}) {
          std::vector<uint8_t> source(source_at + c.stride * (ROWS - 1) + width);
          for (uint32_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 29 + 1);
          std::vector<uint8_t> expected(64 + c.stride * ROWS + 64, 0xEE), copied(expected);
          for (uint32_t r = 0; r < ROWS; ++r) {
            std::copy_n(&source[source_at + r * c.stride], width, &expected[target_at + r * c.stride]);
          }
          pc::mem_copy_rows(&copied[target_at], c.stride, &source[source_at], c.stride, width, ROWS);
          ASSERT_EQ(copied, expected) << "stride " << c.stride << " width " << width << " at " << target_at
                                      << " from " << source_at;
        }
      }
    }
  }
}

TEST(VideoWindowWrap, AWindowReachingPastTheEndOfVideoMemorySeesItsStart) {
  pc::Profile profile;
  profile.chipset = pc::Chipset::cirrus;
  profile.vram_kb = 256;
  pc::power_on(profile);
  pc::Registers regs;
  regs.set_ax(0x0013);  // 320 x 200 fits in 256 KB
  pc::int86(0x10, regs);
  pc::outportw(0x3CE, 0x0009);  // the window at 0
  pc::window_poke(100, 0x31);
  pc::outportw(0x3CE, 0x3F09);  // at granule 63: 252 KB, so 4 KB before the end
  pc::window_poke(4096 + 200, 0x42);  // past the end: 200
  EXPECT_EQ(pc::window_peek(4096 + 100), 0x31);
  EXPECT_EQ(pc::video_memory()[200], 0x42);
  pc::window_poke(10, 0x53);
  EXPECT_EQ(pc::video_memory()[252 * 1024 + 10], 0x53);
  // Stored past the end, then seen through a window moved back to the start.
  pc::window_poke(4096 + 300, 0x64);
  pc::outportw(0x3CE, 0x0009);
  EXPECT_EQ(pc::window_peek(300), 0x64);
  EXPECT_EQ(pc::window_peek(200), 0x42);
}

TEST_F(VideoWindow, OutsideGraphicsModesStoresAreLostAndLoadsGiveFF) {
  pc::Registers regs;
  regs.set_ax(0x0003);
  pc::int86(0x10, regs);
  pc::window_poke(0, 0x12);
  EXPECT_EQ(pc::window_peek(0), 0xFF);
  pc::window_fill(16, 0x34, 16);
  std::array<uint8_t, 16> back{};
  pc::window_get(back.data(), 16, back.size());
  for (uint8_t b : back) EXPECT_EQ(b, 0xFF);
  pc::outportb(0x3CD, 0x11);
  EXPECT_EQ(pc::window_peek(0), 0xFF);
}

}  // namespace
