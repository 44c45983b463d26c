// The program's data files, looked at by the host before the run: a fault that the program would
// pass over in silence (a missing or short font file, for which it falls back on its built-in
// font) gets one warning line on standard error, naming the file and the directory.
#pragma once

#include <string>
#include <vector>

namespace host {

// The font file's sizes as the program's reader (text/file_font.h) takes them: its glyphs, and the
// most it reads. The host may not include the system's headers; a test holds the two together.
constexpr long long FONT_FILE_BYTES = 7680;        // 16 x 32 glyphs with 32 x 32 capitals
constexpr long long FONT_FILE_MOST_BYTES = 65536;

// The warnings for the files in `directory` (each line without "loupe: warning: "). The picture
// gets none: for each of its faults (missing, cut short, not 8-bit, too small) the program
// itself stops and says why.
std::vector<std::string> check_data_files(const std::string& directory);

}  // namespace host
