// Keys held for a tap's time.
#include "host/held_keys.h"

#include <algorithm>

namespace host {

namespace {

// Whether a key's scan-code bytes are those of Shift, Ctrl or Alt (either side, make or break).
bool is_modifier(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  const uint8_t code = bytes.back() & 0x7F;
  return code == 0x2A || code == 0x36 || code == 0x1D || code == 0x38;
}

}  // namespace

void HeldKeys::key(int id, bool down, std::vector<uint8_t> bytes, uint64_t now, const Send& send) {
  KeyTimes& times = keys_[id];
  uint64_t at = now;
  if (down) {
    if (times.waiting > 0) at = std::max(now, times.last + (times.down ? 0 : gap_ns_));
  } else {
    if (!times.down) return;  // a break without its make: nothing to release
    at = std::max({now, times.made + hold_ns_, times.waiting > 0 ? times.last : now});
  }
  // A modifier waits for everything kept back, any other key for the modifiers kept back.
  const bool modifier = is_modifier(bytes);
  bool behind = false;
  for (const Scheduled& s : later_) {
    if (s.id != id && (modifier || s.modifier)) {
      at = std::max(at, s.at);
      behind = true;
    }
  }
  // Typematic repeats while held keep the time the key first went down.
  if (down && !times.down) times.made = at;
  times.down = down;
  if (at <= now && times.waiting == 0 && !behind) {
    send(bytes);
    return;
  }
  times.last = at;
  ++times.waiting;
  // After everything kept back for the same moment or earlier: the order of arrival stays.
  const auto place = std::upper_bound(later_.begin(), later_.end(), at,
                                      [](uint64_t moment, const Scheduled& s) { return moment < s.at; });
  later_.insert(place, Scheduled{at, id, modifier, std::move(bytes)});
}

void HeldKeys::due(uint64_t now, const Send& send) {
  std::size_t sent = 0;
  while (sent < later_.size() && later_[sent].at <= now) {
    send(later_[sent].bytes);
    --keys_[later_[sent].id].waiting;
    ++sent;
  }
  later_.erase(later_.begin(), later_.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace host
