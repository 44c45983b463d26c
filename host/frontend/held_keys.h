// Keys and mouse buttons from the host, held long enough for a program that polls, never long
// enough to overlap: one rule for the window and the page (a script plays its keys as written).
//
// A press that comes up quickly keeps its release back until the first of:
//   - the program has read its clock twice since the press went in: the system's key poll reads
//     the clock before it looks at the key table, so by then it has seen the key down, and a
//     program that polls all the time gets the key as it was made (never held so long that its
//     poll takes it for a held key, which it repeats every 0.3 s);
//   - the tap time has passed since the press went in: the longest frame of the slowest
//     machine, so a program that looks once a frame sees it (docs/ARCHITECTURE.md, "The tap
//     time").
// What comes after a release kept back waits behind it: the next key's press (so quick typing
// never makes two keys down together that the person never held together), a button, pointer
// motion (so a click lands where it was made). Keys really held together reach the program
// together, and nothing is ever reordered. A key pressed again while its own release is kept
// back, or so soon after it went out that the program may not have looked (the host can hand
// both over in one go when it is busy), goes down again only once the program has had the same
// chance to see it up.
//
// Times are emulated nanoseconds, reads the machine's count of clock readings.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace host {

// The longest a quick press is held: the demonstration's longest frame on the slowest machine
// (386DX-33, 8-bit ISA: 617 ms, measured by tests/host/tap_time_test.cpp), plus a retrace.
constexpr uint64_t TAP_TIME_NS = 650'000'000;
// Clock readings after which the program has certainly polled with the key in its table.
constexpr uint64_t TAP_READS = 2;

class HeldKeys {
 public:
  using Action = std::function<void()>;

  explicit HeldKeys(uint64_t tap_ns = TAP_TIME_NS, uint64_t reads = TAP_READS) : tap_ns_(tap_ns), reads_(reads) {}

  // Key or button `id` went down or up at `now`; `send` gives it to the machine, now or later.
  void press(int id, bool down, Action send, uint64_t now, uint64_t reads);
  // The mouse's buttons now (bit 0 left, 1 right, 2 middle): each button that changed is pressed
  // or released as a key is; `send` gets the mask the machine is to have.
  void buttons(uint8_t mask, const std::function<void(uint8_t)>& send, uint64_t now, uint64_t reads);
  // Anything else (pointer motion): now, or after what is kept back before it.
  void other(Action send, uint64_t now, uint64_t reads);
  // Sends, in order, what is kept back and may go now.
  void due(uint64_t now, uint64_t reads);
  bool waiting() const { return !later_.empty(); }

 private:
  struct Kept {
    Action send;
    int id = 0;
    bool release = false;  // goes when its key has been seen down
    bool press = false;    // when it goes out, its key's hold starts
    bool again = false;    // a press after its own release: goes when the key has been seen up
  };
  struct KeyState {
    bool down = false;       // as the host reported it
    uint64_t changed_at = 0;     // when its last press or release went out to the machine
    uint64_t changed_reads = 0;  // the clock readings then
    bool released = false;       // that was its release
  };

  bool ready(const Kept& kept, uint64_t now, uint64_t reads) const;
  // Whether the program has had the time to see the key's last change.
  bool ready_since(const KeyState& key, uint64_t now, uint64_t reads) const;

  uint64_t tap_ns_, reads_;
  std::map<int, KeyState> keys_;
  uint8_t host_buttons_ = 0, machine_buttons_ = 0;
  std::deque<Kept> later_;  // in the order they go out
};

}  // namespace host
