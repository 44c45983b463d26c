// Scripted input for headless runs and tests: keys, mouse and screenshots at moments of emulated
// time, one command a line.
//
//   wait SECONDS              emulated time passes (decimals allowed)
//   press KEY / release KEY   make or break code of a key (extended keys with their 0xE0 prefix)
//   tap KEY                   press, 0.2 s, release, then 0.05 s with no key
//   type TEXT                 a tap for each character (US layout), left Shift held where needed
//   mouse move X Y            the pointer to screen pixel (X, Y)
//   mouse press|release left|right|middle
//   mouse click left|right    press, 0.2 s, release, then 0.05 s
//   screenshot FILE.png       save the screen
//   quit                      end the run
//
// KEY is a name (esc, enter, a, f1, up, kp0, lshift, ...; see key_by_name) or a scan code sc:NN
// in hex (sc:E0NN for an extended key). Blank lines and lines starting with # are ignored, and a
// # after a space or tab starts a comment to the end of the line (after type's text too). A
// UTF-8 byte-order mark at the start is skipped. A script has at most MAX_SCRIPT_BYTES, a line
// at most MAX_SCRIPT_LINE_BYTES. The script is compiled into a timed list of events before the
// machine starts, so a bad line refuses the run with its line number; a message quotes at most
// a short excerpt of the line, with control and non-ASCII bytes written as \xNN.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/script/key_names.h"

namespace host {

constexpr uint64_t TAP_HOLD_NS = 200'000'000;  // a tapped key or clicked button is held 0.2 s, longer
                                               // than a frame of the demonstration on a 486 at ISA speed
constexpr uint64_t TAP_GAP_NS = 50'000'000;    // then nothing for 0.05 s
constexpr std::size_t MAX_SCRIPT_BYTES = 4 * 1024 * 1024;
constexpr std::size_t MAX_SCRIPT_LINE_BYTES = 4096;
constexpr std::size_t MAX_EXCERPT_BYTES = 40;  // of a bad line, quoted in a message

enum class ScriptAction : uint8_t { key_byte, mouse_place, mouse_buttons, screenshot, quit };

struct ScriptEvent {
  uint64_t at_ns = 0;  // emulated time since power-on
  ScriptAction action = ScriptAction::key_byte;
  uint8_t value = 0;   // key_byte: the byte; mouse_buttons: the mask (1 left, 2 right, 4 middle)
  int x = 0, y = 0;    // mouse_place
  std::string file;    // screenshot
  int line = 0;        // the script line it came from
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order
  uint64_t end_ns = 0;              // when the last command is done
};

struct ScriptError {
  int line = 0;  // 0: the script as a whole (too large)
  std::string message;
};

// A piece of outside text fit to quote in a message: at most MAX_EXCERPT_BYTES of it (then
// "..."), with backslash, control bytes, DEL and bytes from 0x80 up written as \xNN.
std::string excerpt(std::string_view text);

// Compiles a script. Returns false (and the first error) if any line is bad.
bool parse_script(std::string_view text, Script& script, ScriptError& error);

// Where the events go: the machine's devices and the host's screenshot and quit.
struct ScriptSink {
  std::function<void(uint8_t)> key_byte;
  std::function<void(int, int)> mouse_place;
  std::function<void(uint8_t)> mouse_buttons;
  std::function<void(const std::string&)> screenshot;
  std::function<void()> quit;
};

// A sink that feeds the emulated keyboard controller and mouse driver.
ScriptSink machine_sink(std::function<void(const std::string&)> screenshot, std::function<void()> quit);

// Where the runner is called from: the machine's wake-up at an event's own moment, or a retrace.
enum class ScriptMoment : uint8_t { wake, retrace };

// Plays a script against emulated time. Keys and the mouse reach the machine at their own
// moments (the host wakes the runner then); a screenshot or quit waits for the next retrace, as
// the monitor shows whole frames, and the events after it wait with it, so the order holds.
class ScriptRunner {
 public:
  ScriptRunner(Script script, ScriptSink sink);
  // Carries out the events that are due at `now_ns`, in order (at a wake-up, up to the first
  // screenshot or quit).
  void run_until(uint64_t now_ns, ScriptMoment moment = ScriptMoment::retrace);
  // When to wake the runner for its next key or mouse event, or ~0 when none is left or a
  // screenshot or quit comes first (the next retrace carries on from there).
  uint64_t next_wake_ns() const;
  bool finished() const { return next_ == script_.events.size(); }

 private:
  Script script_;
  ScriptSink sink_;
  std::size_t next_ = 0;
};

}  // namespace host
