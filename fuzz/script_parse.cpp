// libFuzzer target: the script compiler over any bytes a script file can hold. Every input is
// either compiled or refused with a message that quotes only a short, visible excerpt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::Script script;
  host::ScriptError error;
  if (host::parse_script(text, script, error)) {
    // Events come in time order.
    for (std::size_t i = 1; i < script.events.size(); ++i) {
      if (script.events[i].at_ns < script.events[i - 1].at_ns) std::abort();
    }
  } else {
    // A message is bounded whatever the line, and shows no control byte.
    if (error.message.size() > 400) std::abort();
    for (const char c : error.message) {
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
  }
  return 0;
}
