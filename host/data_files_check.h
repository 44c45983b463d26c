// The program's data files, looked at by the host before the run: a fault that the program would
// pass over in silence (a missing or short font file, for which it falls back on its built-in
// font) gets one warning line on standard error, naming the file and the directory.
#pragma once

#include <string>
#include <vector>

namespace host {

// The warnings for the files in `directory` (each line without "loupe: warning: "). The picture
// gets none: for each of its faults (missing, cut short, not 8-bit, too small) the program
// itself stops and says why.
std::vector<std::string> check_data_files(const std::string& directory);

}  // namespace host
