// The script: key names and their set 1 bytes, the timing of taps, typing and clicks, the errors
// that refuse a run, and playing the events against emulated time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/script/script.h"

namespace {

using host::Script;
using host::ScriptAction;
using host::ScriptError;

constexpr uint64_t MS = 1'000'000;

// One key and the bytes expected when it goes down and when it comes up. An extended key carries
// its 0xE0 prefix in both sequences.
struct KeyCase {
  const char* name;
  std::vector<uint8_t> make;
  std::vector<uint8_t> release;
};

// Key names are matched in either case (ESC is esc), unlike commands, where Tap is refused. The
// sc: form gives the code in hex: two digits for a plain key, four starting with E0 for an
// extended one.
TEST(KeyNames, SendTheirSetOneBytes) {
  const KeyCase cases[] = {
      {"esc", {0x01}, {0x81}},          {"1", {0x02}, {0x82}},
      {"0", {0x0B}, {0x8B}},            {"backspace", {0x0E}, {0x8E}},
      {"a", {0x1E}, {0x9E}},            {"z", {0x2C}, {0xAC}},
      {"enter", {0x1C}, {0x9C}},        {"kpenter", {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"lshift", {0x2A}, {0xAA}},       {"rshift", {0x36}, {0xB6}},
      {"space", {0x39}, {0xB9}},        {"f1", {0x3B}, {0xBB}},
      {"f10", {0x44}, {0xC4}},          {"f11", {0x57}, {0xD7}},
      {"f12", {0x58}, {0xD8}},          {"kp8", {0x48}, {0xC8}},
      {"up", {0xE0, 0x48}, {0xE0, 0xC8}}, {"down", {0xE0, 0x50}, {0xE0, 0xD0}},
      {"left", {0xE0, 0x4B}, {0xE0, 0xCB}}, {"right", {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"kp0", {0x52}, {0xD2}},          {"delete", {0xE0, 0x53}, {0xE0, 0xD3}},
      {"ESC", {0x01}, {0x81}},          {"sc:1e", {0x1E}, {0x9E}},
      {"sc:E048", {0xE0, 0x48}, {0xE0, 0xC8}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto key = host::key_by_name(c.name);
    // The test must stop here if the name is unknown, before *key reads an empty optional.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(host::make_bytes(*key), c.make);
    EXPECT_EQ(host::break_bytes(*key), c.release);
  }
  // Near misses that must not resolve. A raw code needs two full digits, not zero and below 80h,
  // because bit 7 marks a release: sc:80 and sc:e1 fail by that, sc:1 is a digit short, sc:E0 is a
  // prefix with no code, and sc:E080 has the release bit after its prefix.
  for (const char* bad : {"", "escc", "sc:", "sc:80", "sc:00", "sc:1", "sc:e1", "sc:E0", "sc:E080", "f13", "kp"}) {
    EXPECT_FALSE(host::key_by_name(bad).has_value()) << bad;
  }
}

// The key byte events of a script as (time, byte) pairs.
std::vector<std::pair<uint64_t, uint8_t>> key_timeline(const Script& script) {
  std::vector<std::pair<uint64_t, uint8_t>> out;
  for (const auto& e : script.events) {
    // Each byte is an event of its own, so an extended key gives two pairs with the same time.
    // Pairs keep the script's order; mouse, screenshot and quit events are left out.
    if (e.action == ScriptAction::key_byte) out.emplace_back(e.at_ns, e.value);
  }
  return out;
}

// A tap's hold and the gap after it.
constexpr uint64_t H = host::TAP_HOLD_NS;
// A tap takes H + G in all: make at 0, break at H, and the next command starts at H + G.
constexpr uint64_t G = host::TAP_GAP_NS;

Script compile(const std::string& text) {
  Script script;
  ScriptError error;
  EXPECT_TRUE(host::parse_script(text, script, error)) << "line " << error.line << ": " << error.message;
  return script;
}

// The break at H parts the two presses; without it the second make would look like the keyboard's
// own repeat of a held key. The last tap's gap counts towards end_ns too.
TEST(ScriptTiming, TwoTapsOfOneKeyAreTwoPresses) {
  const Script script = compile("tap a\ntap a\n");
  const std::vector<std::pair<uint64_t, uint8_t>> expected = {
      {0, 0x1E}, {H, 0x9E}, {H + G, 0x1E}, {2 * H + G, 0x9E}};
  EXPECT_EQ(key_timeline(script), expected);
  EXPECT_EQ(script.end_ns, 2 * (H + G));
}

// Shift goes down at the same time as its character but ahead of it in the list, and comes up
// behind it, so the order matters and not only the time. It adds no time: three characters end at
// t + 3 * (H + G), shifted or not.
TEST(ScriptTiming, TypeHoldsLeftShiftAroundCharactersThatNeedIt) {
  const Script script = compile("wait 0.5\ntype aB!\n");
  const uint64_t t = 500 * MS;
  const std::vector<std::pair<uint64_t, uint8_t>> expected = {
      {t, 0x1E},         {t + H, 0x9E},                                    // a
      {t + H + G, 0x2A}, {t + H + G, 0x30}, {t + 2 * H + G, 0xB0}, {t + 2 * H + G, 0xAA},  // B
      {t + 2 * (H + G), 0x2A}, {t + 2 * (H + G), 0x02}, {t + 3 * H + 2 * G, 0x82}, {t + 3 * H + 2 * G, 0xAA},  // !
  };
  EXPECT_EQ(key_timeline(script), expected);
  EXPECT_EQ(script.end_ns, t + 3 * (H + G));
}

// The blank is typed as the space key, 0x39. The text has no newline at its end, and the last line
// must still count.
TEST(ScriptTiming, TypeKeepsSpacesInsideTheText) {
  const Script script = compile("type a b");
  const std::vector<std::pair<uint64_t, uint8_t>> expected = {
      {0, 0x1E}, {H, 0x9E}, {H + G, 0x39}, {2 * H + G, 0xB9}, {2 * (H + G), 0x30}, {3 * H + 2 * G, 0xB0}};
  EXPECT_EQ(key_timeline(script), expected);
}

TEST(ScriptTiming, CommentsAfterCommandsAndALeadingByteOrderMarkAreIgnored) {
  const Script plain = compile("wait 0.5\ntype a b\ntap esc\n");
  const Script commented = compile(
      "\xEF\xBB\xBFwait 0.5   # the fade-in\r\ntype a b\t# typed without the blanks before the mark\ntap esc #\n");
  EXPECT_EQ(key_timeline(commented), key_timeline(plain));
  EXPECT_EQ(commented.end_ns, plain.end_ns);
  // A # inside a word is no comment.
  const Script hash = compile("type a#b");
  // Three keys of two bytes each, plus Shift's make and break around the 3, make eight.
  EXPECT_EQ(key_timeline(hash).size(), 3u * 2 + 2);  // a, Shift+3, b
}

// The release falls at 250 + 1000 = 1250 ms, since the press adds nothing. Both bytes of the
// extended key share one time.
TEST(ScriptTiming, PressAndReleaseTakeNoTimeAndWaitAddsUp) {
  const Script script = compile("# start\n\n  press up\nwait 0.25\nwait 1\nrelease up\r\n");
  const std::vector<std::pair<uint64_t, uint8_t>> expected = {
      {0, 0xE0}, {0, 0x48}, {1250 * MS, 0xE0}, {1250 * MS, 0xC8}};
  EXPECT_EQ(key_timeline(script), expected);
  EXPECT_EQ(script.events.front().line, 3);
}

TEST(ScriptTiming, MouseButtonsAccumulateAndClickHoldsLikeATap) {
  const Script script =
      compile("mouse move 10 20\nmouse press left\nmouse press middle\nmouse release left\nmouse click right\n");
  std::vector<std::pair<uint64_t, int>> masks;
  for (const auto& e : script.events) {
    if (e.action == ScriptAction::mouse_buttons) masks.emplace_back(e.at_ns, e.value);
  }
  // Each event carries the whole button mask, with left 1, right 2 and middle 4. Left then middle
  // gives 5, letting go of left gives 4, and the right click goes to 6 and back to 4 after H, so
  // the held middle button survives it.
  const std::vector<std::pair<uint64_t, int>> expected = {{0, 1}, {0, 5}, {0, 4}, {0, 6}, {H, 4}};
  EXPECT_EQ(masks, expected);
  ASSERT_EQ(script.events.front().action, ScriptAction::mouse_place);
  EXPECT_EQ(script.events.front().x, 10);
  EXPECT_EQ(script.events.front().y, 20);
  EXPECT_EQ(script.end_ns, H + G);
}

// The message column is only a part to be found in the error, so the rest of the wording can
// change without breaking a row.
TEST(ScriptErrors, NameTheLineAndRefuseTheScript) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"wait 1\n# fine\n\njump 3\n", 4, "unknown command 'jump'"},
      {"wait\n", 1, "wait SECONDS"},
      {"wait -1\n", 1, "not a number of seconds"},
      {"wait 1e3\n", 1, "not a number of seconds"},
      {"wait 1 2\n", 1, "wait SECONDS"},
      {"tap\n", 1, "tap KEY"},
      {"tap a\npress nosuchkey\n", 2, "unknown key 'nosuchkey'"},
      {"release sc:80\n", 1, "unknown key"},
      {"type\n", 1, "type TEXT"},
      {"type caf\xC3\xA9\n", 1, "no key on the US layout"},
      {"mouse\n", 1, "mouse move"},
      {"mouse move 10\n", 1, "mouse move X Y"},
      {"mouse move -1 5\n", 1, "whole pixels"},
      {"mouse move 1.5 5\n", 1, "whole pixels"},
      {"mouse press up\n", 1, "left|right|middle"},
      {"mouse click middle\n", 1, "mouse click left|right"},
      {"mouse wiggle\n", 1, "unknown action 'wiggle'"},
      {"screenshot\n", 1, "screenshot FILE.png"},
      {"quit now\n", 1, "expected: quit"},
      {"quit\n# comments may follow\ntap a\n", 3, "nothing can follow quit"},
      {"Tap a\n", 1, "unknown command 'Tap'"},
      // Bytes that do not show are written out, so the message says what the line holds.
      {"wait 1\n\xEF\xBB\xBFwait 1\n", 2, "unknown command '\\xEF\\xBB\\xBFwait'"},
      {"tap a\x7F\n", 1, "unknown key 'a\\x7F'"},
      {"tap a\\b\n", 1, "unknown key 'a\\x5Cb'"},
      {"tap 0123456789012345678901234567890123456789tail\n", 1, "'0123456789012345678901234567890123456789...'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Script script;
    ScriptError error;
    EXPECT_FALSE(host::parse_script(c.text, script, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    // This holds even where earlier lines were good: tap a before press nosuchkey must leave no
    // events, so that a refused script cannot be played in part.
    EXPECT_TRUE(script.events.empty());
  }
}

// The emulated clock counts nanoseconds in 64 bits: waits that would pass its range are refused
// at the line that gets there, never wrapped round to a short run.
TEST(ScriptErrors, WaitsThatPassTheClocksRangeAreRefusedAtTheirLine) {
  std::string text;
  // 9223 waits of a million seconds come to 9.223e18 ns, just under the limit of 2^63 - 1 ns, or
  // 9,223,372,036 s. One tap still fits after them.
  for (int i = 0; i < 9223; ++i) text += "wait 1000000\n";
  Script script;
  ScriptError error;
  EXPECT_TRUE(host::parse_script(text + "tap a\n", script, error)) << error.message;
  EXPECT_EQ(script.end_ns, 9'223'000'000'000'000'000u + host::TAP_HOLD_NS + host::TAP_GAP_NS);
  const struct {
    const char* last;
    int line;
  } overs[] = {{"wait 1000000\n", 9224}, {"wait 372036.854775\ntap a\n", 9225}};
  for (const auto& over : overs) {
    SCOPED_TRACE(over.last);
    EXPECT_FALSE(host::parse_script(text + over.last + "quit\n", script, error));
    EXPECT_EQ(error.line, over.line);
    EXPECT_NE(error.message.find("9223372036 s of emulated time"), std::string::npos) << error.message;
  }
  // As many waits as wrap the count round past zero to two seconds.
  text.clear();
  for (int i = 0; i < 18'446; ++i) text += "wait 1000000\n";
  text += "wait 744073.709551616\nwait 2\nquit\n";
  EXPECT_FALSE(host::parse_script(text, script, error));
  EXPECT_EQ(error.line, 9224);
}

TEST(ScriptErrors, OutsideTextIsBoundedAndQuotedShortAndVisibly) {
  Script script;
  ScriptError error;
  // A NUL does not cut the message short.
  EXPECT_FALSE(host::parse_script(std::string("tap\0esc\n", 8), script, error));
  // The string is built with its length, 8, because a plain literal would end at the NUL.
  EXPECT_NE(error.message.find("unknown command 'tap\\x00esc'"), std::string::npos) << error.message;
  // A line that is too long is refused with an excerpt, not echoed whole.
  EXPECT_FALSE(host::parse_script("wait 1\n" + std::string(host::MAX_SCRIPT_LINE_BYTES + 1, 'x'), script, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_NE(error.message.find("longer than the 4096 bytes"), std::string::npos);
  EXPECT_LT(error.message.size(), 200u);
  // The nine bytes up to the filler bring this line to exactly the limit, which is still accepted.
  EXPECT_TRUE(host::parse_script("wait 1 # " + std::string(host::MAX_SCRIPT_LINE_BYTES - 9, 'x'), script, error));
  // So is a script that is too large, as a whole.
  std::string large;
  while (large.size() <= host::MAX_SCRIPT_BYTES) large += "# a comment line of a script that is far too long\n";
  EXPECT_FALSE(host::parse_script(large, script, error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("larger than the 4 MB"), std::string::npos);
}

TEST(ScriptRunner, PlaysEventsWhenTheyFallDue) {
  const Script script = compile("tap a\nmouse move 3 4\nscreenshot shot.png\nwait 1\nquit\n");
  std::vector<std::string> log;
  host::ScriptSink sink;
  // The callbacks all write to one log, so it shows the order of the events across their kinds as
  // well as their values.
  sink.key_byte = [&](uint8_t b) { log.push_back("key " + std::to_string(b)); };
  sink.mouse_place = [&](int x, int y) { log.push_back("place " + std::to_string(x) + "," + std::to_string(y)); };
  sink.mouse_buttons = [&](uint8_t m) { log.push_back("buttons " + std::to_string(m)); };
  sink.screenshot = [&](const std::string& f) { log.push_back("screenshot " + f); };
  sink.quit = [&] { log.push_back("quit"); };
  host::ScriptRunner runner(script, sink);

  // An event due exactly at the given time is played: the make of a, 0x1E or 30, is at 0. Its
  // break, 158, is due at H, so a run to H - 1 adds nothing.
  runner.run_until(0);
  EXPECT_EQ(log, std::vector<std::string>{"key 30"});
  runner.run_until(H - 1);
  EXPECT_EQ(log.size(), 1u);
  // The move and the screenshot both fall at H + G and are played in the script's order, with no
  // repeat of key 30.
  runner.run_until(H + G + 10 * MS);
  EXPECT_EQ(log, (std::vector<std::string>{"key 30", "key 158", "place 3,4", "screenshot shot.png"}));
  // The quit is still to come, at H + G + 1 s.
  EXPECT_FALSE(runner.finished());
  runner.run_until(H + G + 1000 * MS);
  EXPECT_EQ(log.back(), "quit");
  EXPECT_TRUE(runner.finished());
}

}  // namespace
