// Keys from the host, held long enough for a program that polls: a key that comes up sooner
// than a tap's hold after it went down (a quick press, a key the window types on its own such as
// the close's Escape) keeps its break code back until it has been held that long, as the script's
// tap holds a key. A program that looks at its key table once a frame then always sees it.
//
// Times are emulated nanoseconds. The bytes of one key keep their order. A modifier (Shift, Ctrl,
// Alt) changes what the other keys mean, so nothing overtakes its bytes kept back and it overtakes
// nothing: Shift let go before a letter goes down reaches the program before that letter. Other
// keys do not hold each other back, so quick typing does not queue up.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace host {

class HeldKeys {
 public:
  using Send = std::function<void(const std::vector<uint8_t>&)>;

  // `hold`: the least time from a make to its break; `gap`: the least time from a break to the
  // same key's next make.
  HeldKeys(uint64_t hold_ns, uint64_t gap_ns) : hold_ns_(hold_ns), gap_ns_(gap_ns) {}

  // Key `id` went down or up at `now`: its bytes are sent now if nothing holds them back, or
  // kept for due().
  void key(int id, bool down, std::vector<uint8_t> bytes, uint64_t now, const Send& send);
  // Sends, in order, the bytes kept back whose moment has come.
  void due(uint64_t now, const Send& send);
  bool waiting() const { return !later_.empty(); }

 private:
  struct Scheduled {
    uint64_t at;
    int id;
    bool modifier;
    std::vector<uint8_t> bytes;
  };
  struct KeyTimes {
    bool down = false;
    uint64_t made = 0;      // when its last make goes out
    uint64_t last = 0;      // when its last byte kept back goes out
    unsigned waiting = 0;   // its events kept back
  };

  uint64_t hold_ns_, gap_ns_;
  std::map<int, KeyTimes> keys_;
  std::vector<Scheduled> later_;  // in the order they go out
};

}  // namespace host
