// The built-in headless tour of the demonstration.
#include "host/run/builtin_tour.h"

#include <cstdio>
#include <cstdlib>

namespace host {

// The fade-in takes about a second; the loop reads the keys once a frame, so Escape is held for
// a second, longer than a frame of the slowest machine, and the dialog answers once Y is let go.
const std::string_view builtin_tour_text =
    "# The lens moves over the picture for about eight seconds.\n"
    "wait 9\n"
    "# Escape asks for confirmation; the dialog stays on the screen for a while.\n"
    "press esc\n"
    "wait 1\n"
    "release esc\n"
    "wait 1\n"
    "# Yes: the closing transition, text mode and the closing lines.\n"
    "tap y\n";

Script builtin_tour() {
  Script script;
  ScriptError error;
  if (!parse_script(builtin_tour_text, script, error)) {
    // The text above is fixed; a failure here is a fault of this file, caught by its test.
    std::fprintf(stderr, "loupe: built-in tour line %d: %s\n", error.line, error.message.c_str());
    std::abort();
  }
  return script;
}

}  // namespace host
