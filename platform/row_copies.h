// Copies of many rows at once between two images of their own row strides: the block moves of
// the window's rectangles, done at the speed of one bulk copy of their bytes instead of a library
// call for every row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::dev {

// Row r of `rows` rows of `width` bytes: destination + r * destination_stride receives
// source + r * source_stride. The rows of one side must not overlap those of the other.
void copy_rows(uint8_t* destination, std::size_t destination_stride, const uint8_t* source,
               std::size_t source_stride, std::size_t width, std::size_t rows);

}  // namespace pc::dev
