// Where the program's data files are. The program reads "data.fnt" and "tafi3.pcx" from its
// working directory, so the host moves there before the program starts.
#pragma once

#include <string>
#include <vector>

namespace host {

// The directories to try, in order: where the build put the files, where an install put them,
// and share/loupe beside the executable's directory (an installed tree that was moved).
std::vector<std::string> default_data_dirs();

// The first candidate holding both files, else the first holding one of them, else the first
// that exists; empty if none exists (the program then runs where it was started).
std::string choose_data_dir(const std::vector<std::string>& candidates);

}  // namespace host
