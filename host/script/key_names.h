// The keys of the PC keyboard by their names in scripts (esc, enter, a, f1, up, kp0, lshift, ...)
// and the scan-code set 1 bytes they send: the script language and both frontends' key maps
// name the keys this way, so the scan codes are written down once (host/script/key_names.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// A key of the PC keyboard: its set 1 make code, and whether it sends the 0xE0 prefix.
struct Key {
  uint8_t code = 0;
  bool extended = false;
  bool operator==(const Key&) const = default;
};

// A key by its name (case does not matter) or by sc:NN / sc:E0NN.
std::optional<Key> key_by_name(std::string_view name);
// The key that types a character on the US layout, and whether it needs Shift.
struct TypedCharacter {
  Key key;
  bool shift = false;
};
std::optional<TypedCharacter> key_for_character(char c);
// The bytes the keyboard sends when the key goes down or up.
std::vector<uint8_t> make_bytes(Key key);
std::vector<uint8_t> break_bytes(Key key);

}  // namespace host
