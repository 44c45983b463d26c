// The program's two data files, looked at by the host before the run: a fault that the program
// would pass over in silence (it falls back on its built-in font, or shows a picture with rows
// missing) gets one warning line on standard error, naming the file and the directory.
#pragma once

#include <string>
#include <vector>

namespace host {

// The warnings for data.fnt and tafi3.pcx in `directory` (each line without "loupe: warning: ").
// Faults for which the program itself stops with its reason (no picture at all, one too small,
// not 8-bit) give none here.
std::vector<std::string> check_data_files(const std::string& directory);

}  // namespace host
