// The closing transition at 640 x 480: the frames it shows (14 bands, a flash, 34 bars, a flash,
// the dot), the brightening of the palette, and the state it leaves behind.
#include <algorithm>
#include <vector>

#include "app/palette_fades.h"
#include "display/adapter.h"
#include "display/palette.h"
#include "display/screen.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace fade_test {
namespace {

constexpr uint32_t W = 640, H = 480, BYTES = W * H;
using Screen = std::vector<uint8_t>;
using Dac = std::vector<uint8_t>;

// What a frame looked like when the next clear_screen began, and the DAC at that moment.
struct Frame {
  Screen screen;
  Dac dac;
};

class ClosingTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    graphics_state.adapter = ADAPTER_ET4000;
    ASSERT_TRUE(set_mode(MODE_640X480));
    picture.resize(BYTES);
    for (uint32_t i = 0; i < BYTES; ++i) picture[i] = static_cast<uint8_t>((i * 3 + i / W) % 250 + 3);
    put_screen_image(picture.data());
    frames.clear();
    real_bank_routine = graphics_state.bank_routine;
    graphics_state.bank_routine = &watch_bank;
  }
  void TearDown() override { graphics_state.bank_routine = real_bank_routine; }

  // clear_screen programs bank 0 first without recording it; every other drawing records the
  // bank before programming it. So a bank 0 that is not the recorded bank starts a clear.
  static void watch_bank(uint8_t bank) {
    if (bank == 0 && graphics_state.current_bank != 0) {
      frames.push_back({Screen(pc::video_memory(), pc::video_memory() + BYTES),
                        Dac(pc::dac(), pc::dac() + 768)});
    }
    real_bank_routine(bank);
  }

  static Screen filled(uint8_t colour) { return Screen(BYTES, colour); }
  static Screen with_rect(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t colour) {
    Screen screen(BYTES, 0);
    for (uint32_t row = y; row < y + height; ++row) std::fill_n(&screen[row * W + x], width, colour);
    return screen;
  }
  Screen band(uint32_t height) const {
    Screen screen(BYTES, 0);
    const uint32_t top = 240 - height / 2;
    std::copy_n(&picture[top * W], height * W, &screen[top * W]);
    return screen;
  }

  Screen picture;
  static inline std::vector<Frame> frames;
  static inline BankRoutine real_bank_routine = nullptr;
};

TEST_F(ClosingTransitionTest, CollapsesIntoBandsBarsAndADot) {
  closing_transition();

  std::vector<Screen> expected{picture};
  for (uint32_t height : {480, 420, 360, 300, 240, 180, 120, 60, 30, 15, 8, 7, 6, 5}) {
    expected.push_back(band(height));
  }
  expected.push_back(filled(1));
  std::vector<uint32_t> widths;
  for (uint32_t width = 640; width >= 20; width -= 20) widths.push_back(width);
  widths.push_back(10);
  widths.push_back(5);
  ASSERT_EQ(widths.size(), 34u);
  for (uint32_t width : widths) expected.push_back(with_rect(320 - width / 2, 238, width, 4, 2));
  expected.push_back(filled(1));
  expected.push_back(with_rect(317, 237, 5, 5, 2));

  ASSERT_EQ(frames.size(), expected.size());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    ASSERT_TRUE(frames[k].screen == expected[k]);
  }
  EXPECT_TRUE(Screen(pc::video_memory(), pc::video_memory() + BYTES) == filled(0));
}

TEST_F(ClosingTransitionTest, BrightensByFiveUntilNothingIsBelow58) {
  Palette palette{};
  palette.bytes[0] = palette.bytes[1] = palette.bytes[2] = 10;  // entry 0 goes black
  palette.bytes[3] = 57;
  palette.bytes[4] = 58;
  palette.bytes[5] = 0;
  write_palette(palette);

  closing_transition();

  // Frame k brightens and then clears: frames[k - 1] holds the DAC after its brightening, for
  // the 14 bands.
  ASSERT_GE(frames.size(), 14u);
  for (std::size_t k = 1; k <= 14; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const Dac& dac = frames[k - 1].dac;
    EXPECT_EQ(Dac(dac.begin(), dac.begin() + 3), Dac(3, 0));
    EXPECT_EQ(dac[3], k == 1 ? 62 : 63);  // 57 -> 62 -> 63
    EXPECT_EQ(dac[4], 63);                // 58 or more: 63 at once
    // 0 rises by 5 in each of 12 writes; the 13th step, finding nothing below 58, writes nothing.
    const int risen = static_cast<int>(std::min<std::size_t>(k, 12) * 5);
    EXPECT_EQ(dac[5], risen);
    EXPECT_EQ(dac[767], risen);
  }
  EXPECT_EQ(pc::dac()[5], 60);
}

TEST_F(ClosingTransitionTest, TheStepThatFindsNothingBelow58IsNeverWritten) {
  struct Case {
    const char* what;
    uint8_t start;
    uint8_t final;
  };
  const Case cases[] = {
      {"57 is written as 62, and its jump to 63 never reaches the DAC", 57, 62},
      {"53 reaches 58 in one write and stays there", 53, 58},
      {"58 is not below 58: nothing is written at all", 58, 58},
      {"0 rises to 60 in twelve writes", 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Palette palette{};
    std::fill(std::begin(palette.bytes), std::end(palette.bytes), c.start);
    write_palette(palette);
    closing_transition();
    for (int i = 3; i < 768; ++i) ASSERT_EQ(pc::dac()[i], c.final) << i;
  }
}

TEST_F(ClosingTransitionTest, PutsBackColourAndTheBufferSize) {
  graphics_state.colour = 9;
  graphics_state.buffer_width = 640;
  graphics_state.buffer_height = 800;
  closing_transition();
  EXPECT_EQ(graphics_state.colour, 9);
  EXPECT_EQ(graphics_state.buffer_width, 640);
  EXPECT_EQ(graphics_state.buffer_height, 800);
  EXPECT_EQ(pc::live_allocations(), 0u);
}

// Below 160 pixels across the smallest size is 0; the collapse must still reach it and end.
TEST_F(ClosingTransitionTest, ANarrowScreenStillCollapsesToNothing) {
  graphics_state.screen_width = 100;
  graphics_state.screen_height = 50;
  graphics_state.bank_count = 1;
  graphics_state.colour = 9;
  closing_transition();
  EXPECT_TRUE(Screen(pc::video_memory(), pc::video_memory() + 65536) == Screen(65536, 0));
  EXPECT_EQ(graphics_state.colour, 9);
  EXPECT_EQ(pc::live_allocations(), 0u);
}

TEST_F(ClosingTransitionTest, WithoutMemoryDrawsNothingAndChangesNothing) {
  for (int failing : {0, 1}) {
    SCOPED_TRACE(failing == 0 ? "no working palette" : "no full-screen image");
    graphics_state.colour = 9;
    graphics_state.buffer_width = 640;
    graphics_state.buffer_height = 800;
    const Dac dac(pc::dac(), pc::dac() + 768);
    pc::fail_allocation(failing);
    closing_transition();
    pc::fail_allocation(-1);
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(Screen(pc::video_memory(), pc::video_memory() + BYTES) == picture);
    EXPECT_EQ(Dac(pc::dac(), pc::dac() + 768), dac);
    EXPECT_EQ(graphics_state.colour, 9);
    EXPECT_EQ(graphics_state.buffer_width, 640);
    EXPECT_EQ(graphics_state.buffer_height, 800);
    EXPECT_EQ(pc::live_allocations(), 0u);
  }
}

}  // namespace
}  // namespace fade_test
