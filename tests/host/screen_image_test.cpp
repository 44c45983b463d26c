// The screen as a picture: DAC scaling, graphics through the palette, text cells through the
// font, and PNG files that keep every colour index.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "host/capture/png_writer.h"
#include "host/screen/cp437_font.h"
#include "host/screen/screen_image.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using host::ScreenImage;

TEST(DacScaling, SixBitsBecomeEightWithTheTopBitsRepeated) {
  const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},    {1, 4},     {15, 60},   {16, 65},
                                               {21, 85},  {32, 130},  {42, 170},  {63, 255},
                                               {64, 0},   {0xFF, 255}};  // only the low 6 bits count
  for (const auto& [dac, rgb] : cases) EXPECT_EQ(host::dac_to_8bit(dac), rgb) << int(dac);
}

TEST(GraphicsImage, KeepsIndicesAndConvertsThePalette) {
  std::array<uint8_t, 768> dac{};
  dac[3 * 7 + 0] = 63;
  dac[3 * 7 + 1] = 21;
  dac[3 * 7 + 2] = 1;
  const uint8_t vram[6] = {7, 0, 7, 1, 2, 3};
  // 4 x 2 pixels, but only 6 bytes of memory: the rest shows as index 0.
  const ScreenImage image = host::graphics_image(vram, sizeof vram, 4, 2, dac.data());
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{7, 0, 7, 1, 2, 3, 0, 0}));
  const std::vector<uint8_t> rgb = image.to_rgb();
  ASSERT_EQ(rgb.size(), 24u);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 85);
  EXPECT_EQ(rgb[2], 4);
  EXPECT_EQ(rgb[3], 0);
}

// A text screen of 2 x 2 cells.
class TextImage : public ::testing::Test {
 protected:
  uint8_t cells[8] = {'A', 0x1E, 0xC4, 0x07, 'A', 0x8F, ' ', 0x70};
  uint8_t pixel(const ScreenImage& image, int x, int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; }
};

TEST_F(TextImage, DrawsGlyphsInTheAttributeColours) {
  const ScreenImage image = host::text_image(cells, 2, 2, -1, -1);
  ASSERT_EQ(image.width, 18);
  ASSERT_EQ(image.height, 32);
  const auto& glyph = host::cp437_font['A'];
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      const bool set = glyph[line] & (0x80 >> x);
      EXPECT_EQ(pixel(image, x, line), set ? 14 : 1) << x << "," << line;  // yellow on blue
    }
    EXPECT_EQ(pixel(image, 8, line), 1);  // letters leave the ninth column to the background
  }
  // The standard text palette: index 14 is yellow.
  EXPECT_EQ(image.palette[14 * 3 + 0], 0xFF);
  EXPECT_EQ(image.palette[14 * 3 + 1], 0xFF);
  EXPECT_EQ(image.palette[14 * 3 + 2], 0x55);
  // Attribute 0x70: black on light grey (the top bit of the background is the blink bit).
  EXPECT_EQ(pixel(image, 9 + 4, 16 + 8), 7);
}

TEST_F(TextImage, LineDrawingCharactersReachIntoTheNinthColumn) {
  const ScreenImage image = host::text_image(cells, 2, 2, -1, -1);
  const auto& glyph = host::cp437_font[0xC4];
  int lines_with_bar = 0;
  for (int line = 0; line < 16; ++line) {
    const bool bar = glyph[line] & 0x01;
    lines_with_bar += bar;
    EXPECT_EQ(pixel(image, 9 + 8, line), bar ? 7 : 0) << line;
  }
  EXPECT_GT(lines_with_bar, 0);
}

TEST_F(TextImage, BlinkingCharactersAndTheCursorFollowTheirPhase) {
  // Cell (1, 0) blinks: white on black when on, all background when off.
  const ScreenImage on = host::text_image(cells, 2, 2, 0, 1);
  const ScreenImage off = host::text_image(cells, 2, 2, 0, 1, host::TextBlink{false, false});
  int lit = 0;
  for (int line = 0; line < 12; ++line) {
    for (int x = 0; x < 9; ++x) {
      lit += pixel(on, x, 16 + line) == 15;
      EXPECT_EQ(pixel(off, x, 16 + line), 0);
    }
  }
  EXPECT_GT(lit, 0);
  // The cursor over cell (0, 1): scan lines 13 and 14 across all nine columns in the cell's
  // foreground colour, and nothing of it while its blink phase is off.
  for (int x = 9; x < 18; ++x) {
    EXPECT_EQ(pixel(on, x, 12), 0);
    EXPECT_EQ(pixel(on, x, 13), 7);
    EXPECT_EQ(pixel(on, x, 14), 7);
    EXPECT_EQ(pixel(on, x, 15), 0);
    EXPECT_NE(pixel(off, x, 13), 7);
  }
}

TEST(Cp437Text, ScreenBytesBecomeUtf8) {
  EXPECT_EQ(host::cp437_to_utf8("\xFE x\n", host::ControlCodes::as_controls), "\u25A0 x\n");
  EXPECT_EQ(host::cp437_to_utf8(std::string("\x01\xC4\x00", 3), host::ControlCodes::as_glyphs), "\u263A\u2500 ");
}

TEST(Png, KeepsEveryIndexAndThePalette) {
  ScreenImage image;
  image.width = 16;
  image.height = 16;
  for (int i = 0; i < 256; ++i) image.pixels.push_back(static_cast<uint8_t>(i));
  // Entries with equal colours must stay apart.
  for (int i = 0; i < 768; ++i) image.palette[i] = static_cast<uint8_t>(i / 6);
  const std::string path = ::testing::TempDir() + "loupe_png_test.png";
  std::string error;
  ASSERT_TRUE(host::write_png(path, image, error)) << error;
  ScreenImage back;
  ASSERT_TRUE(host::read_indexed_png(path, back, error)) << error;
  EXPECT_EQ(back.width, 16);
  EXPECT_EQ(back.height, 16);
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_EQ(back.palette, image.palette);
  std::remove(path.c_str());
  EXPECT_FALSE(host::write_png("/nonexistent-dir/x.png", image, error));
  EXPECT_FALSE(error.empty());
}

class CaptureScreen : public loupe_test::MachineTest {};

TEST_F(CaptureScreen, PowerOnTextModeIs720By400) {
  uint8_t* text = pc::linear(0xB8000);
  text[0] = 'L';
  text[1] = 0x0F;
  const ScreenImage image = host::capture_screen();
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 400);
  const ScreenImage expected = host::text_image(text, 80, 25, pc::cursor_row(), pc::cursor_column());
  EXPECT_EQ(image.pixels, expected.pixels);
}

}  // namespace
