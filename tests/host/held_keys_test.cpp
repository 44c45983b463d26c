// Quick presses held for the program's poll: when each key's bytes, each button mask and each
// motion reach the machine, for a program that never looks, one that looks once a frame, and
// one that polls all the time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/frontend/held_keys.h"

namespace {

constexpr uint64_t MS = 1'000'000;
constexpr uint64_t TAP_MS = host::TAP_TIME_NS / MS;
constexpr int LSHIFT = 0x2A, G = 0x22, K = 0x25, S = 0x1F, ESC = 0x01;
constexpr int BUTTONS = -1, MOTION = -2;

struct Event {
  uint64_t at_ms;
  int code;   // a scan code, BUTTONS (then `down` is the mask) or MOTION
  int down;
};

// Feeds the events at their moments, calling due() every millisecond, with the program reading
// its clock every `poll_ms` (0: never). Gives what reached the machine with its moment: "22@20"
// for a make, "A2@40" for a break, "m1@0" for a button mask, "move@30".
std::vector<std::string> sent(const std::vector<Event>& events, uint64_t poll_ms = 0) {
  host::HeldKeys keys;
  std::vector<std::string> out;
  uint64_t now = 0, reads = 0;
  const auto note = [&](const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value, static_cast<unsigned long long>(now / MS));
    out.emplace_back(text);
  };
  std::size_t next = 0;
  for (now = 0; now <= 3000 * MS; now += MS) {
    if (poll_ms != 0 && now % (poll_ms * MS) == 0) ++reads;
    keys.due(now, reads);
    for (; next < events.size() && events[next].at_ms * MS == now; ++next) {
      const Event e = events[next];
      if (e.code == BUTTONS) {
        keys.buttons(static_cast<uint8_t>(e.down), [&](uint8_t mask) { note("m%d@%llu", mask); }, now, reads);
      } else if (e.code == MOTION) {
        keys.other([&] { out.push_back("move@" + std::to_string(now / MS)); }, now, reads);
      } else {
        const int byte = e.down ? e.code : e.code | 0x80;
        keys.press(e.code, e.down != 0, [&, byte] { note("%02X@%llu", byte); }, now, reads);
      }
    }
  }
  return out;
}

std::string at(int code, uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02X@%llu", code, static_cast<unsigned long long>(ms));
  return text;
}

struct Case {
  const char* what;
  std::vector<Event> events;
  uint64_t poll_ms;
  std::vector<std::string> expected;
};

class HeldKeysCase : public ::testing::TestWithParam<Case> {};

TEST_P(HeldKeysCase, ReachTheMachineAsExpected) {
  EXPECT_EQ(sent(GetParam().events, GetParam().poll_ms), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, HeldKeysCase,
    ::testing::Values(
        Case{"a 40 ms tap that nothing looks at is held for the tap time",
             {{0, ESC, 1}, {40, ESC, 0}}, 0, {at(ESC, 0), at(ESC | 0x80, TAP_MS)}},
        Case{"a 40 ms tap on a program that looks once in 617 ms is down at its next look",
             {{0, ESC, 1}, {40, ESC, 0}}, 617, {at(ESC, 0), at(ESC | 0x80, TAP_MS)}},
        Case{"a program that polls all the time gets the tap as it was made",
             {{0, ESC, 1}, {40, ESC, 0}}, 5, {at(ESC, 0), at(ESC | 0x80, 40)}},
        Case{"a 3 ms tap on a program that polls all the time is held for two of its looks",
             {{0, ESC, 1}, {3, ESC, 0}}, 5, {at(ESC, 0), at(ESC | 0x80, 10)}},
        Case{"quick typing on a program that polls all the time: as it was made, never two keys down",
             {{0, G, 1}, {31, G, 0}, {62, K, 1}, {93, K, 0}},
             5, {at(G, 0), at(G | 0x80, 31), at(K, 62), at(K | 0x80, 93)}},
        Case{"quick typing on a program that never looks: the next key goes down after the first's hold",
             {{0, G, 1}, {50, G, 0}, {100, K, 1}, {150, K, 0}},
             0, {at(G, 0), at(G | 0x80, TAP_MS), at(K, TAP_MS), at(K | 0x80, 2 * TAP_MS)}},
        Case{"keys really held together reach the program together, their releases in order",
             {{0, G, 1}, {20, K, 1}, {30, K, 0}, {40, G, 0}},
             0, {at(G, 0), at(K, 20), at(K | 0x80, 20 + TAP_MS), at(G | 0x80, 20 + TAP_MS)}},
        Case{"left Shift tapped, then a letter: Shift is up before the letter goes down",
             {{0, LSHIFT, 1}, {10, LSHIFT, 0}, {20, G, 1}, {30, G, 0}},
             0, {at(LSHIFT, 0), at(LSHIFT | 0x80, TAP_MS), at(G, TAP_MS), at(G | 0x80, 2 * TAP_MS)}},
        Case{"left Shift held across a letter stays down around it",
             {{0, LSHIFT, 1}, {800, G, 1}, {810, G, 0}, {1000, LSHIFT, 0}},
             0, {at(LSHIFT, 0), at(G, 800), at(G | 0x80, 800 + TAP_MS), at(LSHIFT | 0x80, 800 + TAP_MS)}},
        Case{"a key typed twice quickly on a program that never looks: held down, then up, a tap each",
             {{0, S, 1}, {30, S, 0}, {60, S, 1}, {90, S, 0}},
             0, {at(S, 0), at(S | 0x80, TAP_MS), at(S, 2 * TAP_MS), at(S | 0x80, 3 * TAP_MS)}},
        Case{"a key typed twice quickly on a program that polls: as it was made",
             {{0, S, 1}, {30, S, 0}, {60, S, 1}, {90, S, 0}},
             5, {at(S, 0), at(S | 0x80, 30), at(S, 60), at(S | 0x80, 90)}},
        Case{"a key let go and pressed again in one go: down again once the program saw it up",
             {{0, S, 1}, {30, S, 0}, {30, S, 1}, {60, S, 0}},
             5, {at(S, 0), at(S | 0x80, 30), at(S, 40), at(S | 0x80, 60)}},
        Case{"a key held down repeats its make in place",
             {{0, G, 1}, {500, G, 1}, {1000, G, 0}}, 0, {at(G, 0), at(G, 500), at(G | 0x80, 1000)}}));

TEST(HeldKeys, AQuickClickIsHeldAndThePointerMovesOnlyAfterItsRelease) {
  EXPECT_EQ(sent({{0, BUTTONS, 1}, {10, BUTTONS, 0}, {20, MOTION, 0}}),
            (std::vector<std::string>{"m1@0", "m0@" + std::to_string(TAP_MS), "move@" + std::to_string(TAP_MS)}));
}

TEST(HeldKeys, AClickAfterAQuickClickGoesDownOnlyOnceTheFirstIsUp) {
  // A left click, then a right click 50 ms later: the right button goes down alone.
  const std::string tap = std::to_string(TAP_MS), two_taps = std::to_string(2 * TAP_MS);
  EXPECT_EQ(sent({{0, BUTTONS, 1}, {10, BUTTONS, 0}, {50, BUTTONS, 2}, {60, BUTTONS, 0}}),
            (std::vector<std::string>{"m1@0", "m0@" + tap, "m2@" + tap, "m0@" + two_taps}));
  // And a key after a click, so Escape and a right button never seem held together.
  EXPECT_EQ(sent({{0, BUTTONS, 2}, {10, BUTTONS, 0}, {50, ESC, 1}, {60, ESC, 0}}),
            (std::vector<std::string>{"m2@0", "m0@" + tap, at(ESC, TAP_MS), at(ESC | 0x80, 2 * TAP_MS)}));
}

}  // namespace
