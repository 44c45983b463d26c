// Quick host keys held for a tap: the order in which their bytes reach the keyboard controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/held_keys.h"

namespace {

constexpr uint64_t MS = 1'000'000;
constexpr uint8_t LSHIFT = 0x2A, G = 0x22, K = 0x25;

struct Event {
  uint64_t at_ms;
  uint8_t code;
  bool down;
};

// Feeds the events at their moments, calling due() every millisecond, and gives the scan-code
// bytes with the moment each went out, as "22@20" (a break has bit 7 set).
std::vector<std::string> sent(const std::vector<Event>& events) {
  host::HeldKeys keys(200 * MS, 50 * MS);
  std::vector<std::string> out;
  uint64_t now = 0;
  const auto send = [&](const std::vector<uint8_t>& bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X@%llu", bytes.back(), static_cast<unsigned long long>(now / MS));
    out.emplace_back(text);
  };
  std::size_t next = 0;
  for (now = 0; now <= 1000 * MS; now += MS) {
    keys.due(now, send);
    for (; next < events.size() && events[next].at_ms * MS == now; ++next) {
      const Event& e = events[next];
      keys.key(e.code, e.down, {static_cast<uint8_t>(e.down ? e.code : e.code | 0x80)}, now, send);
    }
  }
  return out;
}

TEST(HeldKeys, AModifierLetGoBeforeALetterReachesTheProgramBeforeIt) {
  // Shift tapped quickly, then g: g must not arrive while Shift still seems held.
  EXPECT_EQ(sent({{0, LSHIFT, true}, {10, LSHIFT, false}, {20, G, true}, {30, G, false}}),
            (std::vector<std::string>{"2A@0", "AA@200", "22@200", "A2@400"}));
}

TEST(HeldKeys, AModifierPressedAfterALetterWaitsForItsRelease) {
  EXPECT_EQ(sent({{0, G, true}, {10, G, false}, {20, LSHIFT, true}, {30, LSHIFT, false}}),
            (std::vector<std::string>{"22@0", "A2@200", "2A@200", "AA@400"}));
}

TEST(HeldKeys, OtherKeysDoNotHoldEachOtherBack) {
  EXPECT_EQ(sent({{0, G, true}, {10, G, false}, {20, K, true}, {30, K, false}}),
            (std::vector<std::string>{"22@0", "25@20", "A2@200", "A5@220"}));
}

TEST(HeldKeys, AModifierHeldAcrossALetterStaysDownAroundIt) {
  // Shift held for real: the letter goes out at once, between Shift's make and break.
  EXPECT_EQ(sent({{0, LSHIFT, true}, {300, G, true}, {310, G, false}, {600, LSHIFT, false}}),
            (std::vector<std::string>{"2A@0", "22@300", "A2@500", "AA@600"}));
}

}  // namespace
