// The files a run will write, checked before anything runs: each one's directory must be there
// and writable, no target may be a directory, and no two outputs may name the same file (one
// would silently replace the other).
#pragma once

#include <optional>
#include <string>

#include "host/cli/options.h"
#include "host/script/script.h"

namespace host {

// False, with the message to print, when an output cannot be written or two share a file.
bool check_output_paths(const Options& options, const std::optional<Script>& script, std::string& error);

}  // namespace host
