// Browser keys as the bytes a PC keyboard sends for them (scan-code set 1).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The bytes the PC keyboard sends when the key named by a DOM KeyboardEvent.code (a physical
// key position, whatever the user's layout: "KeyA", "ShiftLeft", "ArrowUp", "Numpad8") goes down
// (`pressed`) or comes up: the make code, or the make code with bit 7 for the break, with the
// 0xE0 prefix for the enhanced keyboard's extra keys. Print Screen and Pause send their longer
// sequences (Pause has no break). Empty for a key the PC keyboard does not have.
std::vector<uint8_t> dom_key_bytes(std::string_view code, bool pressed);

}  // namespace host
