// Pixels, rectangles, whole-screen clear and copy through the banked 64 KB window.
#include <algorithm>
#include <cstring>
#include <vector>

#include "display/screen.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

using BankedScreen = DisplayTest;

uint64_t bank_writes() { return pc::counters().bank_register_writes; }

struct PixelCase {
  uint16_t x, y;
  uint8_t bank;
  uint32_t window_offset;
};

TEST_F(BankedScreen, PutPixelWritesTheWindowOffsetOfThePixelsBank) {
  enter_640x480();
  const PixelCase cases[] = {
      {0, 0, 0, 0},
      {255, 102, 0, 65535},  // the last byte of bank 0, in the middle of row 102
      {256, 102, 1, 0},      // the rest of row 102 begins bank 1
      {384, 409, 4, 0},      // the last bank begins here
      {639, 479, 4, 45055},  // and holds 45056 visible bytes
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    put_pixel(c.x, c.y, 0x5A);
    EXPECT_EQ(graphics_state.current_bank, c.bank);
    EXPECT_EQ(pc::write_bank(), c.bank);
    EXPECT_EQ(pc::window_peek(static_cast<uint16_t>(c.window_offset)), 0x5A);
    EXPECT_EQ(screen_byte(c.bank * 65536u + c.window_offset), 0x5A);
    EXPECT_EQ(get_pixel(c.x, c.y), 0x5A);
  }
}

TEST_F(BankedScreen, PixelsProgramTheBankOnlyWhenItChangesButSelectBankAlwaysDoes) {
  enter_640x480();
  uint64_t before = bank_writes();
  put_pixel(10, 10, 1);  // bank 0, selected by the mode set
  put_pixel(20, 20, 2);
  EXPECT_EQ(get_pixel(20, 20), 2);
  EXPECT_EQ(bank_writes() - before, 0u);

  before = bank_writes();
  put_pixel(0, 300, 3);   // bank 2
  put_pixel(5, 300, 3);   // bank 2 again
  EXPECT_EQ(get_pixel(0, 0), 0);  // back to bank 0
  EXPECT_EQ(bank_writes() - before, 2u);

  before = bank_writes();
  select_bank(graphics_state.current_bank);
  select_bank(graphics_state.current_bank);
  EXPECT_EQ(bank_writes() - before, 2u);
}

TEST_F(BankedScreen, EveryOperationEndsWithInterruptsEnabledAndTheRecordedBankSelected) {
  enter_640x480();
  std::vector<uint8_t> image(640 * 480, 7);
  select_bank(3);
  const struct {
    const char* name;
    void (*run)(const uint8_t* image);
  } operations[] = {
      {"select_bank", [](const uint8_t*) { select_bank(2); }},
      {"put_pixel", [](const uint8_t*) { put_pixel(100, 200, 9); }},
      {"get_pixel", [](const uint8_t*) { get_pixel(600, 470); }},
      {"fill_screen_rect", [](const uint8_t*) { fill_screen_rect(0, 90, 640, 30); }},
      {"clear_screen", [](const uint8_t*) { clear_screen(4); }},
      {"put_screen_image", [](const uint8_t* i) { put_screen_image(i); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    pc::disable();
    op.run(image.data());
    EXPECT_TRUE(pc::interrupts_enabled());
    EXPECT_EQ(pc::write_bank(), graphics_state.current_bank);
    EXPECT_EQ(pc::read_bank(), graphics_state.current_bank);
  }
}

// A timer handler that checks, whenever it gets to run, that the adapter shows the recorded bank.
int handler_runs = 0;
int handler_saw_other_bank = 0;
void check_bank_on_tick() {
  ++handler_runs;
  if (pc::write_bank() != graphics_state.current_bank) ++handler_saw_other_bank;
}

TEST_F(BankedScreen, InterruptsNeverSeeAnUnrecordedBank) {
  // Slow port cycles make timer ticks fall due inside the bank routines' interrupts-off sections;
  // they are delivered the moment interrupts come back on.
  pc::Profile slow_ports;
  slow_ports.port_access_ns = 5'000'000;
  switch_on(slow_ports);
  enter_640x480();
  handler_runs = handler_saw_other_bank = 0;
  pc::set_protected_vector(0x1C, {pc::code_offset(check_bank_on_tick), pc::code_selector()});
  std::vector<uint8_t> image(640 * 480, 3);
  for (int round = 0; round < 20; ++round) {
    select_bank(static_cast<uint8_t>(round % 5));
    clear_screen(static_cast<uint8_t>(round));
    put_screen_image(image.data());
    graphics_state.colour = 6;
    fill_screen_rect(0, 0, 640, 480);
    for (uint16_t y = 0; y < 480; y += 60) put_pixel(320, y, 1);
  }
  EXPECT_GT(handler_runs, 20);  // the ticks really fell into the drawing
  EXPECT_EQ(handler_saw_other_bank, 0);
}

TEST_F(BankedScreen, ClearScreenFillsEveryBankWholeAndKeepsTheBank) {
  enter_640x480();
  const uint8_t* vram = pc::video_memory();
  std::vector<uint8_t> untouched(vram + 5 * 65536, vram + 6 * 65536);
  select_bank(2);
  const uint64_t before = bank_writes();
  clear_screen(0xC3);
  EXPECT_EQ(bank_writes() - before, 6u);  // banks 0 to 4, then the recorded bank again
  EXPECT_EQ(graphics_state.current_bank, 2);
  EXPECT_EQ(pc::write_bank(), 2u);
  for (uint32_t a = 0; a < 5 * 65536; ++a) {
    if (vram[a] != 0xC3) FAIL() << "byte " << a << " not cleared";
  }
  EXPECT_TRUE(std::equal(untouched.begin(), untouched.end(), vram + 5 * 65536));
}

struct ImageCase {
  uint16_t mode;
  uint32_t bytes;
};

TEST_F(BankedScreen, PutScreenImageCopiesExactlyTheScreenInEveryMode) {
  // The VBE adapter serves all of the system's graphics modes.
  switch_on(profile_of(pc::Chipset::vga));
  graphics_state.adapter = ADAPTER_VESA;
  const ImageCase cases[] = {
      {MODE_320X200, 64000}, {MODE_640X480, 307200}, {MODE_800X600, 480000},
      {MODE_1024X768, 786432}, {MODE_1280X1024, 1310720},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(set_mode(c.mode));
    std::vector<uint8_t> image(c.bytes);
    for (uint32_t i = 0; i < c.bytes; ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 16) * 13);
    const uint8_t* vram = pc::video_memory();
    std::vector<uint8_t> beyond(vram + c.bytes, vram + c.bytes + 65536);
    select_bank(1);
    put_screen_image(image.data());
    EXPECT_EQ(std::memcmp(vram, image.data(), c.bytes), 0);
    EXPECT_TRUE(std::equal(beyond.begin(), beyond.end(), vram + c.bytes));
    EXPECT_EQ(graphics_state.current_bank, 1);
    EXPECT_EQ(pc::write_bank(), 1u);
  }
}

TEST_F(BankedScreen, WholeScreenOperationsWithoutGeometryTouchNothing) {
  graphics_state.adapter = ADAPTER_ET4000;
  graphics_state.bank_routine = bank_et4000;
  apply_mode_geometry(7);  // unknown: no banks
  uint8_t image[4] = {1, 2, 3, 4};
  put_screen_image(image);
  clear_screen(9);
  const uint8_t* vram = pc::video_memory();
  EXPECT_TRUE(std::all_of(vram, vram + 65536, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(pc::interrupts_enabled());
}

struct GeometryCase {
  uint16_t mode;
  uint16_t screen_width, screen_height, buffer_width, buffer_height;
  uint8_t bank_count;
};

TEST(ModeGeometry, EachModeNumberGivesItsScreenBufferAndBanks) {
  const GeometryCase cases[] = {
      {3, 80, 25, 123, 45, 1},  // text: the buffer size is kept
      {7, 0, 0, 123, 45, 0},    // unknown: no screen, the buffer size is kept
      {19, 320, 200, 320, 200, 1},
      {48, 640, 480, 640, 480, 5},
      {49, 800, 600, 800, 600, 8},
      {50, 1024, 768, 1024, 768, 12},
      {51, 1280, 1024, 1280, 1024, 20},
      {52, 0, 0, 123, 45, 0},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.mode);
    graphics_state = GraphicsState{};
    graphics_state.buffer_width = 123;
    graphics_state.buffer_height = 45;
    apply_mode_geometry(c.mode);
    EXPECT_EQ(graphics_state.screen_width, c.screen_width);
    EXPECT_EQ(graphics_state.screen_height, c.screen_height);
    EXPECT_EQ(graphics_state.buffer_width, c.buffer_width);
    EXPECT_EQ(graphics_state.buffer_height, c.buffer_height);
    EXPECT_EQ(graphics_state.bank_count, c.bank_count);
  }
}

}  // namespace
}  // namespace display_test
