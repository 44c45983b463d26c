// Code page 437 bytes as UTF-8, for state dumps and the host's terminal.
#include "host/screen/cp437_font.h"

namespace host {

namespace {
// Turns code page 437 bytes into UTF-8: cp437_to_utf8 looks up the character of each byte, and
// this encodes it in one to three bytes, enough for code points up to 0xFFFF.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string cp437_to_utf8(std::string_view bytes, ControlCodes controls) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    // Where char is signed, a byte from 0x80 up would otherwise be negative, pass as a control
    // code and index before the table.
    const auto code = static_cast<uint8_t>(byte);
    const bool control = code < 0x20 || code == 0x7F;
    if (control && controls == ControlCodes::as_controls) {
      out += byte;
    } else {
      append_utf8(out, cp437_unicode[code]);
    }
  }
  return out;
}

}  // namespace host
