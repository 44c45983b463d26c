// The code page 437 character set of the text-mode screen: its 8 x 16 glyphs and the Unicode
// character of each code (for the text in state dumps and on the host's terminal).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Row 0 first; bit 7 of a row is its leftmost pixel.
extern const std::array<std::array<uint8_t, 16>, 256> cp437_font;
// Codes 0x01..0x1F and 0x7F are the graphic characters the screen shows for them; 0x00 is blank.
extern const std::array<char32_t, 256> cp437_unicode;

enum class ControlCodes { as_glyphs, as_controls };

// The bytes as UTF-8. Text for a terminal keeps tab, newline and the other control codes as
// they are (as_controls); text from the screen shows their glyphs (as_glyphs).
std::string cp437_to_utf8(std::string_view bytes, ControlCodes controls);

}  // namespace host
