// The convex lens of up to 1024 pixels as a gather: its source map, made once for a size and a
// zoom, and the frame that gathers the lens image through it and puts it over the block.
//
// Within a window of sixteen lens pixels of a row, the source pixels lie in a few short stretches
// of the block's rows (the row walk advances by less than one column a step, and the column walk
// moves a row on slowly from column to column). Where the processor shuffles bytes by a register
// (SSSE3, WebAssembly's SIMD), the map keeps for each window the few loads of sixteen consecutive
// block pixels that cover its sources and the picks out of each, so that a frame makes the
// window with a handful of loads and shuffles and two stores, and never a byte at a time.
// Elsewhere a frame gathers pixel by pixel through the source offset of every lens pixel.
#pragma once

#include <cstdint>

inline constexpr uint16_t GATHER_MAX_SIZE = 1024;

// Bytes of the source map of an n x n lens (16 <= n <= GATHER_MAX_SIZE).
uint32_t lens_source_map_bytes(uint16_t n);

// Fills the map for an n x n lens with the given half and source span, and clears the lens image
// (a frame writes only the pixels inside the circle).
void build_lens_source_map(uint8_t* map, uint8_t* lens_image, uint16_t n, uint16_t half,
                           uint16_t source_span);

// One frame: the lens image from the saved n x n block, and the block's place in the buffer (its
// top-left pixel and the buffer's row stride) showing the lens, colour 0 transparent, in its
// first `rows` rows and `columns` columns only: the part of the square inside the buffer.
void gather_lens(const uint8_t* map, const uint8_t* save, uint8_t* lens_image,
                 uint8_t* block_in_buffer, uint32_t stride, uint16_t n, uint32_t columns,
                 uint32_t rows);

// Whether gather_lens makes the lens with byte shuffles; true where the processor has them. Tests turn it off to check the pixel-by-pixel gather as well.
extern bool lens_gather_shuffles;
