// The tour that a headless run plays when no script is given, so that the plain run command
// shows the whole demonstration on a machine without a display and ends by itself.
#pragma once

#include <string_view>

#include "host/script/script.h"

namespace host {

// The tour as script text: about eight seconds of the lens after the fade-in, Escape, a pause on
// the exit dialog, then Y.
extern const std::string_view builtin_tour_text;

// The tour compiled, ready for the script runner.
Script builtin_tour();

}  // namespace host
