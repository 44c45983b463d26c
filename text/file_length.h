// Opening a data file, and the length of an open file.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens the data file `name` for reading, as fopen(name, "rb") would, but only a regular file: a
// named pipe, a device or a directory is refused at once (null, errno EINVAL or EISDIR), since
// reading one would wait for a writer or never end.
std::FILE* open_data_file(const char* name);

// The length of the file in bytes, or -1 when its position cannot be taken; the file's position
// is the same after the call as before. The length is taken in 64 bits: a file of more than 2 GB
// has its true length, which the loaders refuse, never one that wrapped round to a small one.
// The font loader sizes its copy of "data.fnt" with it.
int64_t file_length(std::FILE* file);
