// Host keys as the bytes a PC keyboard sends for them (scan-code set 1).
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// The bytes the PC keyboard sends when the key at this SDL scancode (a physical key position)
// goes down (`pressed`) or comes up: the make code, or the make code with bit 7 for the break,
// with the 0xE0 prefix for the enhanced keyboard's extra keys. Print Screen and Pause send their
// longer sequences (Pause has no break). Empty for a key the PC keyboard does not have.
std::vector<uint8_t> pc_key_bytes(int sdl_scancode, bool pressed);

}  // namespace host
