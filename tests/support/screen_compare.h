// The 640 x 480 screen of the machine as a test sees it, and where two screens first differ, in
// words a failed test can show.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace loupe_test {

constexpr uint32_t SCREEN_WIDTH = 640;
constexpr uint32_t SCREEN_HEIGHT = 480;
constexpr uint32_t SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;

using Screen = std::vector<uint8_t>;

// A copy of the first 640 x 480 bytes of video memory, and one pixel of them.
inline Screen screen() { return Screen(pc::video_memory(), pc::video_memory() + SCREEN_BYTES); }
inline uint8_t pixel(uint32_t x, uint32_t y) { return pc::video_memory()[y * SCREEN_WIDTH + x]; }

// "" when the two screens agree, else the first pixel where they differ ("(x, y): got instead of
// expected"). A screen shorter than the other differs where it ends.
inline std::string first_difference(const Screen& got, const Screen& expected) {
  const std::size_t size = std::min(got.size(), expected.size());
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    if (i >= size || got[i] != expected[i]) {
      std::ostringstream where;
      where << '(' << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH << "): ";
      if (i >= size) {
        where << (i < got.size() ? "the expected screen ends" : "the screen ends");
      } else {
        where << int{got[i]} << " instead of " << int{expected[i]};
      }
      return where.str();
    }
  }
  return "";
}

}  // namespace loupe_test
