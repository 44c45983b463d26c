// The DAC colour table and the vertical retrace: round trips, and palette bursts paced one per
// retrace.
#include <cstring>
#include <vector>

#include "display/palette.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

using PaletteAndRetrace = DisplayTest;

Palette ramp(uint32_t shift) {
  Palette p{};
  for (uint32_t i = 0; i < 768; ++i) p.bytes[i] = static_cast<uint8_t>((i + shift) % 64);
  return p;
}

TEST_F(PaletteAndRetrace, WrittenPaletteReadsBackUnchanged) {
  for (uint32_t shift : {0u, 17u, 63u}) {
    const Palette written = ramp(shift);
    write_palette(written);
    EXPECT_EQ(std::memcmp(pc::dac(), written.bytes, 768), 0);
    Palette read{};
    read_palette(read);
    EXPECT_EQ(std::memcmp(read.bytes, written.bytes, 768), 0);
  }
}

TEST_F(PaletteAndRetrace, WaitDuringARetraceReturnsOnlyAtTheNextOne) {
  wait_vertical_retrace();
  ASSERT_TRUE(pc::inportb(0x3DA) & 8);
  const uint64_t retraces = pc::counters().retraces;
  const uint64_t start = pc::now_ns();
  wait_vertical_retrace();  // called inside the retrace it just found
  EXPECT_EQ(pc::counters().retraces, retraces + 1);
  EXPECT_TRUE(pc::inportb(0x3DA) & 8);
  EXPECT_NEAR(static_cast<double>(pc::now_ns() - start), 1e9 / 70, 5000);  // text mode: 70 Hz
}

TEST_F(PaletteAndRetrace, TwoWritesLandInTwoDifferentRetraces) {
  // At each retrace start, note what the DAC holds: each burst must be whole by the next one.
  std::vector<std::vector<uint8_t>> at_retrace;
  pc::set_frame_hook([&] { at_retrace.emplace_back(pc::dac(), pc::dac() + 768); });
  const Palette first = ramp(1);
  const Palette second = ramp(2);
  write_palette(first);
  write_palette(second);
  wait_vertical_retrace();
  pc::set_frame_hook(nullptr);
  ASSERT_EQ(at_retrace.size(), 3u);
  EXPECT_NE(std::memcmp(at_retrace[0].data(), first.bytes, 768), 0);  // before the first burst
  EXPECT_EQ(std::memcmp(at_retrace[1].data(), first.bytes, 768), 0);
  EXPECT_EQ(std::memcmp(at_retrace[2].data(), second.bytes, 768), 0);
}

}  // namespace
}  // namespace display_test
