// Quick presses held for the program's poll, in the order they were made.
#include "host/frontend/held_keys.h"

#include <utility>

namespace host {

namespace {

constexpr int BUTTON_ID = 0x10000;  // above every key's id

}  // namespace

bool HeldKeys::ready(const Kept& kept, uint64_t now, uint64_t reads) const {
  if (!kept.release && !kept.again) return true;
  // What it waits for went out before it (the queue keeps their order): the hold counts from there.
  return ready_since(keys_.at(kept.id), now, reads);
}

bool HeldKeys::ready_since(const KeyState& key, uint64_t now, uint64_t reads) const {
  return now >= key.changed_at + tap_ns_ || reads >= key.changed_reads + reads_;
}

void HeldKeys::press(int id, bool down, Action send, uint64_t now, uint64_t reads) {
  KeyState& key = keys_[id];
  if (down && key.down) {
    other(std::move(send), now, reads);  // the keyboard's own repeat of a key held down
    return;
  }
  if (!down && !key.down) return;  // a release without its press: nothing to let go
  key.down = down;
  Kept kept{std::move(send), id};
  kept.press = down;
  kept.release = !down;
  if (down) {
    // Its release is kept back, or went out so lately that the program may not have seen it up.
    kept.again = key.released && !ready_since(key, now, reads);
    for (const Kept& before : later_) kept.again = kept.again || (before.release && before.id == id);
  }
  later_.push_back(std::move(kept));
  due(now, reads);
}

void HeldKeys::buttons(uint8_t mask, const std::function<void(uint8_t)>& send, uint64_t now, uint64_t reads) {
  for (uint8_t bit = 1; bit <= 4; bit = static_cast<uint8_t>(bit << 1)) {
    if (((host_buttons_ ^ mask) & bit) == 0) continue;
    const bool down = (mask & bit) != 0;
    press(BUTTON_ID + bit, down, [this, bit, down, send] {
      machine_buttons_ = static_cast<uint8_t>(down ? machine_buttons_ | bit : machine_buttons_ & ~bit);
      send(machine_buttons_);
    }, now, reads);
  }
  host_buttons_ = mask;
}

void HeldKeys::other(Action send, uint64_t now, uint64_t reads) {
  if (later_.empty()) {
    send();
    return;
  }
  later_.push_back(Kept{std::move(send)});
  due(now, reads);
}

void HeldKeys::due(uint64_t now, uint64_t reads) {
  while (!later_.empty() && ready(later_.front(), now, reads)) {
    Kept kept = std::move(later_.front());
    later_.pop_front();
    if (kept.press || kept.release) {
      KeyState& key = keys_[kept.id];
      key.changed_at = now;
      key.changed_reads = reads;
      key.released = kept.release;
    }
    kept.send();
  }
}

}  // namespace host
