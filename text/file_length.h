// Length of an open file.
#pragma once

#include <cstdint>
#include <cstdio>

// The length of the file in bytes, or -1 when its position cannot be taken; the file's position
// is the same after the call as before. The font loader sizes its copy of "data.fnt" with it.
int32_t file_length(std::FILE* file);
