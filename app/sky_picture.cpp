// The sky picture's palette. The pixels themselves are drawn at build time (sky_picture_data.cpp,
// written by tools/make_sky_picture.cpp).
#include "app/sky_picture.h"

#include <array>

namespace {

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// The sky ramp, from the dark end through the blues of the open sky to the clouds' white.
constexpr std::array<Rgb, 15> sky_ramp = {{
    {0, 9, 0},     // 240: the ramp's dark end; the picture does not use it
    {4, 14, 36},   // 241: deepest blue, top of the sky
    {7, 18, 41},
    {10, 22, 45},
    {14, 27, 49},
    {18, 31, 52},
    {22, 35, 55},
    {26, 39, 57},
    {30, 43, 59},  // 248: pale blue near the horizon, cloud shadows
    {34, 47, 60},
    {38, 51, 61},
    {42, 54, 62},
    {46, 57, 63},
    {50, 60, 63},
    {54, 63, 63},  // 254: sunlit cloud tops
}};
static_assert(sky_ramp.size() == SKY_RAMP_LAST - SKY_RAMP_FIRST + 1);

// The entries the dialog's text and frames are drawn in.
struct FixedEntry {
  uint8_t index;
  Rgb colour;
};
constexpr std::array<FixedEntry, 5> dialog_entries = {{
    {11, {47, 47, 0}},   // message text, label letters after the first
    {19, {63, 63, 63}},  // left bevel of a raised frame
    {20, {60, 60, 60}},  // top bevel; the first letter of each label
    {22, {31, 31, 31}},  // frame face
    {23, {21, 21, 21}},  // right and bottom bevels; text shadow
}};

constexpr void set_entry(Palette& palette, int index, Rgb colour) {
  palette.bytes[3 * index] = colour.red;
  palette.bytes[3 * index + 1] = colour.green;
  palette.bytes[3 * index + 2] = colour.blue;
}

// The VGA's power-on colours: 16 EGA colours, 16 greys, then 216 hues in three intensities and
// three saturations, 24 hues each, and 8 blacks.
constexpr void set_standard_colours(Palette& palette) {
  constexpr std::array<Rgb, 16> ega = {{
      {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0},
      {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21},
      {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  }};
  constexpr std::array<uint8_t, 16> greys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  // The five component values of each hue block, lowest to highest.
  constexpr uint8_t levels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  };
  // Around the colour wheel from blue: (red, green, blue) as positions in a block's levels.
  constexpr uint8_t wheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
  };
  for (int i = 0; i < 16; ++i) set_entry(palette, i, ega[i]);
  for (int i = 0; i < 16; ++i) set_entry(palette, 16 + i, {greys[i], greys[i], greys[i]});
  for (int block = 0; block < 9; ++block) {
    for (int hue = 0; hue < 24; ++hue) {
      const uint8_t* v = levels[block];
      set_entry(palette, 32 + block * 24 + hue,
                {v[wheel[hue][0]], v[wheel[hue][1]], v[wheel[hue][2]]});
    }
  }
  for (int i = 248; i < 256; ++i) set_entry(palette, i, {0, 0, 0});
}

constexpr Palette make_sky_palette() {
  Palette palette{};
  set_standard_colours(palette);
  for (const FixedEntry& entry : dialog_entries) set_entry(palette, entry.index, entry.colour);
  for (int i = 0; i < static_cast<int>(sky_ramp.size()); ++i) {
    set_entry(palette, SKY_RAMP_FIRST + i, sky_ramp[i]);
  }
  return palette;
}

}  // namespace

constinit const Palette sky_palette = make_sky_palette();
