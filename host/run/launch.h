// What every frontend's main does around a run, the command line's and the page's alike: the
// script, and the program's entry with the playground's part of the state dump.
#pragma once

#include <optional>

#include "host/cli/options.h"
#include "host/run/run.h"
#include "host/script/script.h"

namespace host {

// Reads and compiles the script of the options (a file or the given lines), if any; on an error
// says where on standard error and returns false. Screenshot names are made absolute against the
// directory the process started in.
bool load_script(const Options& options, std::optional<Script>& script);

// Runs the demonstration, or the playground (whose dump adds `editor_lines`), and returns the
// process's exit status.
int run_program(Run& run, bool playground);

}  // namespace host
