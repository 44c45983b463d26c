// Compiles a script into timed events, and plays them from the frame hook.
#include "host/script/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/machine.h"

namespace host {

namespace {

// The limit also keeps the conversion to nanoseconds in range: a million seconds is 10^15 ns, far
// below what llround can return.
constexpr double MAX_WAIT_SECONDS = 1'000'000;
// The most a script may run for: the clock counts nanoseconds in 64 bits, and a timeout or a
// screenshot moment is added to a script's time, so half the range (292 years) is the limit.
constexpr uint64_t MAX_SCRIPT_NS = uint64_t{INT64_MAX};
constexpr int MAX_MOUSE_COORDINATE = 32767;
constexpr Key LEFT_SHIFT{0x2A, false};
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Splits at runs of spaces and tabs. The words are views into the line, so they are valid just as
// long as the text behind it.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    // Blanks at the end of the line bring the loop here with nothing collected; without this test
    // they would add an empty word.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// A plain decimal (digits with at most one point, a minus sign in front allowed; no exponent).
// The text is checked here and converted by strtod, since not every C++ library that Loupe is
// built with has a floating-point from_chars (the browser build's has not).
bool parse_number(std::string_view text, double& value) {
  // A minus sign is stepped over here and judged by the caller. ".5" and "5." pass, while "-" and
  // "." fail for having no digit.
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      digits = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  // strtod needs a terminating zero, which a view into the script does not have.
  const std::string copy(text);
  value = std::strtod(copy.c_str(), nullptr);
  // A long enough run of digits overflows to infinity, and is refused here.
  return std::isfinite(value);
}

// The whole text must be used up, so "12px" fails although from_chars reads the 12. A value too
// large for an int is reported through ec.
bool parse_integer(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Builds the event list, keeping the time and the mouse buttons held so far.
class Compiler {
 public:
  explicit Compiler(Script& script) : script_(script) {}

  void set_line(int line) { line_ = line; }
  // Saturates at the top of the clock's range: the caller refuses a script that reaches it.
  void wait(uint64_t ns) { now_ = ns > UINT64_MAX - now_ ? UINT64_MAX : now_ + ns; }
  // Each byte becomes its own event, all at the current time, so a prefix and its code arrive at
  // the same moment and in order.
  void key_bytes(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) add(ScriptAction::key_byte).value = byte;
  }
  // Shift goes down before the key and up after it, so the character is read with Shift held. The
  // time moves on by the hold and the gap, so a following tap starts after this one is over.
  void tap(Key key, bool shift) {
    if (shift) key_bytes(make_bytes(LEFT_SHIFT));
    key_bytes(make_bytes(key));
    wait(TAP_HOLD_NS);
    key_bytes(break_bytes(key));
    if (shift) key_bytes(break_bytes(LEFT_SHIFT));
    wait(TAP_GAP_NS);
  }
  // The event carries the state of all buttons and not the change, so the mask has to include
  // those still held.
  void buttons(uint8_t mask) {
    buttons_ = mask;
    add(ScriptAction::mouse_buttons).value = mask;
  }
  uint8_t held_buttons() const { return buttons_; }
  // The reference is for filling in the event at once: the next add may move the vector's storage
  // and leave it dangling. Since the time never goes back, the events are in time order as they
  // are added, which ScriptRunner relies on.
  ScriptEvent& add(ScriptAction action) {
    ScriptEvent& event = script_.events.emplace_back();
    event.at_ns = now_;
    event.action = action;
    event.line = line_;
    return event;
  }
  uint64_t now() const { return now_; }

 private:
  Script& script_;
  uint64_t now_ = 0;
  uint8_t buttons_ = 0;
  int line_ = 0;
};

// Gives the button's bit: 1 for left, 2 for right, 4 for middle. The mask is left alone when the
// name is refused.
bool mouse_button(std::string_view name, bool middle_allowed, uint8_t& mask) {
  if (name == "left") mask = 1;
  else if (name == "right") mask = 2;
  else if (name == "middle" && middle_allowed) mask = 4;
  else return false;
  return true;
}

// The line without its comment: from a # that follows a space or tab, with the blanks before it.
std::string_view without_comment(std::string_view line) {
  // Starts at 1 because the character before the # decides. "tap a # note" becomes "tap a", but
  // "shot#1.png" keeps its #. A # in the first column is left for parse_script. This happens
  // before the command is known, so typed text ends at such a # too.
  for (std::size_t at = 1; at < line.size(); ++at) {
    if (line[at] == '#' && (line[at - 1] == ' ' || line[at - 1] == '\t')) {
      const std::size_t last = line.find_last_not_of(" \t", at - 1);
      return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
    }
  }
  return line;
}

// One line; returns an error message, or an empty string when the line is good.
std::string compile_line(std::string_view line, Compiler& out, bool& quit) {
  const auto words = split_words(line);
  // There is a first word because parse_script skips blank lines before it calls this.
  const std::string_view command = words[0];
  const auto expect_args = [&](std::size_t n, const char* usage) -> std::string {
    if (words.size() != n + 1) return std::string("expected: ") + usage;
    return {};
  };

  if (command == "wait") {
    if (auto e = expect_args(1, "wait SECONDS"); !e.empty()) return e;
    double seconds = 0;
    if (!parse_number(words[1], seconds) || seconds < 0 || seconds > MAX_WAIT_SECONDS) {
      return "wait: '" + excerpt(words[1]) + "' is not a number of seconds (0 to 1000000)";
    }
    // Rounding, where a cast alone would cut off, keeps a decimal fraction with no exact binary
    // form from ending a nanosecond short.
    out.wait(static_cast<uint64_t>(std::llround(seconds * 1e9)));
  } else if (command == "press" || command == "release" || command == "tap") {
    if (auto e = expect_args(1, (std::string(command) + " KEY").c_str()); !e.empty()) return e;
    const auto key = key_by_name(words[1]);
    if (!key) return std::string(command) + ": unknown key '" + excerpt(words[1]) + "'";
    // A press adds no release, so the key stays down until the script releases it.
    if (command == "press") out.key_bytes(make_bytes(*key));
    if (command == "release") out.key_bytes(break_bytes(*key));
    if (command == "tap") out.tap(*key, false);
  } else if (command == "type") {
    // The text is the rest of the line after one separator, spaces included.
    const std::size_t start = line.find_first_not_of(" \t");
    // Five is the length of "type" and one separator. "type  hi" with two spaces types " hi", and
    // spaces at the end of the line are typed as well.
    const std::string_view text = line.size() > start + 5 ? line.substr(start + 5) : std::string_view();
    if (text.empty()) return "expected: type TEXT";
    // The whole text is checked before the first tap is added, which is what lets the second loop
    // use the result without testing it.
    for (const char c : text) {
      if (!key_for_character(c)) {
        std::ostringstream message;
        // Through unsigned char the byte 0xE9 prints as 0xe9; a signed char would be widened to
        // 0xffffffe9.
        message << "type: no key on the US layout gives '" << excerpt(std::string_view(&c, 1)) << "' (byte 0x"
                << std::hex << static_cast<unsigned>(static_cast<unsigned char>(c)) << ")";
        return message.str();
      }
    }
    for (const char c : text) {
      const auto typed = key_for_character(c);
      out.tap(typed->key, typed->shift);
    }
  } else if (command == "mouse") {
    if (words.size() < 2) return "expected: mouse move|press|release|click ...";
    const std::string_view verb = words[1];
    if (verb == "move") {
      if (words.size() != 4) return "expected: mouse move X Y";
      int x = 0, y = 0;
      if (!parse_integer(words[2], x) || !parse_integer(words[3], y) || x < 0 || y < 0 ||
          x > MAX_MOUSE_COORDINATE || y > MAX_MOUSE_COORDINATE) {
        return "mouse move: X and Y must be whole pixels from 0 to 32767";
      }
      ScriptEvent& event = out.add(ScriptAction::mouse_place);
      event.x = x;
      event.y = y;
    } else if (verb == "press" || verb == "release" || verb == "click") {
      const bool click = verb == "click";
      const char* buttons = click ? "left|right" : "left|right|middle";
      uint8_t mask = 0;
      // The word count is tested first, so words[2] exists when it is read.
      if (words.size() != 3 || !mouse_button(words[2], !click, mask)) {
        return "expected: mouse " + std::string(verb) + " " + buttons;
      }
      // With left held (1), pressing right gives 3, and releasing left then gives 2.
      if (verb == "press") out.buttons(static_cast<uint8_t>(out.held_buttons() | mask));
      if (verb == "release") out.buttons(static_cast<uint8_t>(out.held_buttons() & ~mask));
      if (click) {
        // Other buttons held by the script stay down through a click. If the clicked button was
        // already held, it is up afterwards.
        out.buttons(static_cast<uint8_t>(out.held_buttons() | mask));
        out.wait(TAP_HOLD_NS);
        out.buttons(static_cast<uint8_t>(out.held_buttons() & ~mask));
        out.wait(TAP_GAP_NS);
      }
    } else {
      return "mouse: unknown action '" + excerpt(verb) + "' (move, press, release, click)";
    }
  } else if (command == "screenshot") {
    if (auto e = expect_args(1, "screenshot FILE.png"); !e.empty()) return e;
    // The name is a single word, so one with spaces in it fails the argument count above.
    out.add(ScriptAction::screenshot).file = std::string(words[1]);
  } else if (command == "quit") {
    if (auto e = expect_args(0, "quit"); !e.empty()) return e;
    out.add(ScriptAction::quit);
    // Tells parse_script to refuse any later command.
    quit = true;
  } else {
    return "unknown command '" + excerpt(command) + "' (wait, press, release, tap, type, mouse, screenshot, quit)";
  }
  return {};
}

}  // namespace

// Makes script text printable for an error message. The backslash is escaped too, so a \x in the
// result stands for an escaped byte and not for text that looked like one. The limit counts input
// bytes, and each can take four characters in the result.
std::string excerpt(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string quoted;
  for (std::size_t i = 0; i < text.size() && i < MAX_EXCERPT_BYTES; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
      quoted += "\\x";
      quoted += digits[byte >> 4];
      quoted += digits[byte & 15];
    } else {
      quoted += static_cast<char>(byte);
    }
  }
  if (text.size() > MAX_EXCERPT_BYTES) quoted += "...";
  return quoted;
}

bool parse_script(std::string_view text, Script& script, ScriptError& error) {
  script = Script{};
  if (text.size() > MAX_SCRIPT_BYTES) {
    error = {0, "the script is larger than the " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) +
                    " MB (" + std::to_string(MAX_SCRIPT_BYTES) + " bytes) a script may have"};
    return false;
  }
  if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
  Compiler compiler(script);
  bool quit = false;
  int line_number = 0;
  std::size_t at = 0;
  // At at == text.size() there is one last line, empty if the text ended with a newline; at then
  // becomes size + 1 and the loop ends. An empty script passes through once and is valid.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Measured before the comment is cut off, so a long comment counts as well.
    if (line.size() > MAX_SCRIPT_LINE_BYTES) {
      error = {line_number, "the line is longer than the " + std::to_string(MAX_SCRIPT_LINE_BYTES) +
                                " bytes a line may have: '" + excerpt(line) + "'"};
      script = Script{};
      return false;
    }
    line = without_comment(line);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    compiler.set_line(line_number);
    // Blank lines and comments have been skipped by now, so they may follow quit.
    std::string message = quit ? "nothing can follow quit" : compile_line(line, compiler, quit);
    // Because wait saturates instead of wrapping, a sum that is too large still shows here after
    // the line is compiled.
    if (message.empty() && compiler.now() > MAX_SCRIPT_NS) {
      message = "the script's waits pass " + std::to_string(MAX_SCRIPT_NS / 1'000'000'000) +
                " s of emulated time, the most the emulated clock can count";
    }
    if (!message.empty()) {
      error = {line_number, message};
      script = Script{};
      return false;
    }
  }
  // Includes the waits after the last event: a script that ends with "wait 5" lasts those five
  // seconds.
  script.end_ns = compiler.now();
  return true;
}

// Keys and mouse go straight to the emulated machine; screenshots and quitting are left to the
// frontend, which passes in its own functions.
ScriptSink machine_sink(std::function<void(const std::string&)> screenshot, std::function<void()> quit) {
  ScriptSink sink;
  sink.key_byte = [](uint8_t byte) { pc::keyboard_byte(byte); };
  sink.mouse_place = [](int x, int y) { pc::mouse_place(x, y); };
  sink.mouse_buttons = [](uint8_t mask) { pc::mouse_buttons(mask); };
  sink.screenshot = std::move(screenshot);
  sink.quit = std::move(quit);
  return sink;
}

ScriptRunner::ScriptRunner(Script script, ScriptSink sink) : script_(std::move(script)), sink_(std::move(sink)) {}

// The largest value means that there is nothing to wake for. Screenshots and quit report it too:
// run_until does not play them at a wake, so waking at their time would achieve nothing.
uint64_t ScriptRunner::next_wake_ns() const {
  if (finished()) return ~uint64_t{0};
  const ScriptEvent& event = script_.events[next_];
  if (event.action == ScriptAction::screenshot || event.action == ScriptAction::quit) return ~uint64_t{0};
  return event.at_ns;
}

// Plays the due events in order and stops at the first one still in the future. Several events
// with the same time are played in one call.
void ScriptRunner::run_until(uint64_t now_ns, ScriptMoment moment) {
  while (next_ < script_.events.size() && script_.events[next_].at_ns <= now_ns) {
    const ScriptAction action = script_.events[next_].action;
    // Returning, and not skipping, keeps the order: a key that follows a screenshot waits until
    // the screenshot is taken, even if its own time has come.
    if (moment == ScriptMoment::wake && (action == ScriptAction::screenshot || action == ScriptAction::quit)) return;
    // Advance first: a quit or screenshot may not return to this loop in the same state.
    const ScriptEvent& event = script_.events[next_++];
    switch (event.action) {
      case ScriptAction::key_byte: sink_.key_byte(event.value); break;
      case ScriptAction::mouse_place: sink_.mouse_place(event.x, event.y); break;
      case ScriptAction::mouse_buttons: sink_.mouse_buttons(event.value); break;
      case ScriptAction::screenshot: sink_.screenshot(event.file); break;
      case ScriptAction::quit: sink_.quit(); break;
    }
  }
}

}  // namespace host
