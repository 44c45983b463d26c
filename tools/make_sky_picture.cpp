// Draws the exit dialog's built-in texture, a 640 x 480 blue sky with white clouds, and writes
// it as a C++ source file that defines `sky_picture`. The build runs it (see app/CMakeLists.txt),
// so the repository keeps this small program instead of 300 KB of numbers.
//
// The picture uses the sky ramp of `sky_palette` only, entries 241..254, ordered from the
// deepest blue to the brightest cloud white (entry 240, the ramp's dark end, is left unused).
// The noise comes from an integer hash and plain double arithmetic (no library functions),
// so every build on every machine writes the same bytes.
//
// Usage: make_sky_picture OUTPUT.cpp
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFirstEntry = 241;  // deepest sky blue
constexpr int kLastEntry = 254;   // brightest cloud
constexpr int kLevels = kLastEntry - kFirstEntry + 1;

// A value in [0, 1) for a lattice point.
double lattice(int32_t i, int32_t j, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<double>(h) / 4294967296.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

int32_t floor_int(double v) {
  const auto i = static_cast<int32_t>(v);
  return (static_cast<double>(i) > v) ? i - 1 : i;
}

double value_noise(double x, double y, uint32_t seed) {
  const int32_t i = floor_int(x);
  const int32_t j = floor_int(y);
  const double fx = smooth(x - i);
  const double fy = smooth(y - j);
  const double a = lattice(i, j, seed);
  const double b = lattice(i + 1, j, seed);
  const double c = lattice(i, j + 1, seed);
  const double d = lattice(i + 1, j + 1, seed);
  const double top = a + (b - a) * fx;
  const double bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

// Fractal sum of six octaves, in [0, 1).
double fbm(double x, double y, uint32_t seed) {
  double total = 0.0;
  double amplitude = 1.0;
  double norm = 0.0;
  for (uint32_t octave = 0; octave < 6; ++octave) {
    total += amplitude * value_noise(x, y, seed + octave * 101u);
    norm += amplitude;
    amplitude *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  return total / norm;
}

// Cloud density 0..1 at a pixel: wide, flat-bottomed heaps, sparser in a band through the
// middle so that the dialog's message stays readable over it.
double cloud_density(double x, double y) {
  const double n = fbm(x / 170.0, y / 75.0, 7u);
  const double band = (y - 215.0) / 140.0;
  const double threshold = 0.50 + 0.06 * std::max(0.0, 1.0 - band * band);
  const double d = (n - threshold) * 3.2;
  return std::clamp(d, 0.0, 1.0);
}

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t sky_pixel(int x, int y) {
  const double xd = x;
  const double yd = y;
  // The open sky: deep at the top, paler towards the horizon below.
  const double t = yd / (kHeight - 1);
  const double sky_level = 0.6 + 6.2 * t * t + 1.2 * t;
  // Clouds lit from the upper left: brighter where the cloud thins towards the light.
  const double density = cloud_density(xd, yd);
  const double towards_light = cloud_density(xd - 5.0, yd - 9.0);
  const double lit = std::clamp(0.62 + 1.6 * (density - towards_light) + 0.3 * density, 0.0, 1.0);
  const double cloud_level = 5.5 + 8.5 * lit;
  const double cover = smooth(density);
  const double level = sky_level + (cloud_level - sky_level) * cover;
  const double dithered = level + (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
  const int index = std::clamp(floor_int(dithered + 0.5), 0, kLevels - 1);
  return static_cast<uint8_t>(kFirstEntry + index);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sky_picture OUTPUT.cpp\n");
    return 2;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pixels[static_cast<size_t>(y) * kWidth + x] = sky_pixel(x, y);
    }
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Written by tools/make_sky_picture.cpp during the build; edit that instead.\n"
               "#include \"app/sky_picture.h\"\n\n"
               "const uint8_t sky_picture[SKY_PICTURE_WIDTH * SKY_PICTURE_HEIGHT] = {\n");
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::fprintf(out, "%u,", pixels[static_cast<size_t>(y) * kWidth + x]);
      if (x % 32 == 31) std::fputc('\n', out);
    }
  }
  std::fprintf(out, "};\n");
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
