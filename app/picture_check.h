// Why the demonstration's picture cannot be shown: the one line the start-up leaves on the text
// screen when it has to stop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/pcx_picture.h"

// Whether the loaded picture covers the lens's whole area (610 x 790); the loop does not check
// its coordinates against the picture.
bool picture_is_large_enough(const PcxHeader& header);

// After load_pcx_picture has refused file_name: looks at the file again and writes into `line`
// (at most `size` bytes, NUL included) which of its faults it has: it cannot be opened, it is too
// short, it is not a PCX file at all, it has several colour planes, its header describes no
// picture, its pixels end early without a palette block after them, or its pixels found no
// memory.
void describe_unloadable_picture(const char* file_name, char* line, std::size_t size);
// The line for a picture that loaded but is smaller than the lens's area.
void describe_small_picture(const char* file_name, const PcxHeader& header, char* line,
                            std::size_t size);
