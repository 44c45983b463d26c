// Rectangle transfers between the banked screen and memory images: the system's blitter.
//
// The screen transfers walk the rectangle in linear-address order. Each row is moved in as few
// block copies as the window allows: a row that straddles a bank boundary is split in two, and a
// bank is selected once per boundary the walk crosses (through select_bank, so that the mouse
// pointer's handler always finds the recorded bank selected).
#include "raster/image_transfer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "display/screen.h"
#include "platform/pc.h"

namespace {

constexpr uint32_t WINDOW_BYTES = 65536;

// Columns of each row that the walk leaves alone (in rectangle columns); none when width is 0.
struct Hole {
  uint32_t first_row = 0;
  uint32_t end_row = 0;  // one past the last hole row
  uint32_t column = 0;   // where the hole begins within the row
  uint32_t width = 0;
};

// The walk's place on the screen: the linear address and the bank it last selected. Banks are
// numbered modulo 256 as the adapter sees them.
class BankedCursor {
 public:
  BankedCursor(uint16_t x, uint16_t y)
      : address_(static_cast<uint32_t>(y) * graphics_state.screen_width + x),
        bank_(address_ >> 16) {
    select_bank(static_cast<uint8_t>(bank_));
  }

  uint32_t rest_of_window() const { return WINDOW_BYTES - (address_ & 0xFFFF); }
  uint32_t window_offset() const { return address_ & 0xFFFF; }

  // Moves on without touching the adapter; settle() selects the bank the cursor has reached.
  void move(uint32_t bytes) { address_ += bytes; }
  void settle() {
    if ((address_ >> 16) != bank_) {
      bank_ = address_ >> 16;
      select_bank(static_cast<uint8_t>(bank_));
    }
  }
  void advance(uint32_t bytes) {
    move(bytes);
    settle();
  }

  // From one past the end of a row of the given width to the first column of the next row. The
  // walk follows the screen's row stride, so a rectangle wider than the screen overlaps itself
  // rather than running backwards.
  void move_to_next_row(uint16_t width) {
    move(static_cast<uint32_t>(graphics_state.screen_width) - width);
  }

 private:
  uint32_t address_;
  uint32_t bank_;
};

// The banked row walk shared by the opaque screen transfers. The image row r starts at
// image + r * image_stride; the hole's screen pixels and the matching image bytes are skipped.
// Byte is uint8_t to read the screen into the image, const uint8_t to write the image to it.
template <typename Byte>
void banked_row_walk(Byte* image, uint32_t image_stride, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, const Hole& hole = Hole{}) {
  BankedCursor cursor(x, y);
  if (width == 0) return;
  // A row whose end and whose successor's start lie in the window where it begins selects no
  // bank. A run of such rows (the rows of one bank, up to the hole) is one move of rows.
  const uint32_t screen_width = graphics_state.screen_width;
  const uint32_t row_reach = std::max<uint32_t>(width, screen_width);
  for (uint32_t row = 0; row < height;) {
    Byte* image_row = image + row * image_stride;
    const bool hole_row = hole.width > 0 && row + y >= hole.first_row && row + y < hole.end_row;
    const uint32_t offset = cursor.window_offset();
    if (!hole_row && offset + row_reach < WINDOW_BYTES) {
      uint32_t run = height - row;
      if (screen_width > 0) run = std::min(run, (WINDOW_BYTES - 1 - row_reach - offset) / screen_width + 1);
      if (hole.width > 0 && row + y < hole.first_row) run = std::min(run, hole.first_row - (row + y));
      if constexpr (std::is_const_v<Byte>) {
        pc::window_put_rows(offset, screen_width, image_row, image_stride, width, run);
      } else {
        pc::window_get_rows(image_row, image_stride, offset, screen_width, width, run);
      }
      cursor.move(run * screen_width);
      row += run;
      continue;
    }
    uint32_t column = 0;
    while (column < width) {
      uint32_t chunk = std::min<uint32_t>(width - column, cursor.rest_of_window());
      if (hole_row && column <= hole.column) chunk = std::min(chunk, hole.column - column);
      if constexpr (std::is_const_v<Byte>) {
        pc::window_put(cursor.window_offset(), image_row + column, chunk);
      } else {
        pc::window_get(image_row + column, cursor.window_offset(), chunk);
      }
      column += chunk;
      cursor.advance(chunk);
      if (hole_row && column == hole.column) {
        column += hole.width;
        cursor.advance(hole.width);
      }
    }
    // The row end moves to the next row's start and selects its bank, also after the last row.
    cursor.move_to_next_row(width);
    cursor.settle();
    ++row;
  }
}

}  // namespace

void get_screen_rect(PixelBuffer image, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  banked_row_walk(image, width, x, y, width, height);
}

void put_screen_rect(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height) {
  banked_row_walk(image, width, x, y, width, height);
}

// The hole's column is taken in 16 bits, so a hole that begins left of the rectangle is never
// reached and has no effect. A hole reaching past the rectangle's right edge is cut at that edge.
void put_screen_rect_with_hole(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width,
                               uint16_t height, uint16_t hole_x, uint16_t hole_y,
                               uint16_t hole_width, uint16_t hole_height) {
  Hole hole;
  hole.column = static_cast<uint16_t>(hole_x - x);
  if (hole.column < width) {
    hole.first_row = hole_y;
    hole.end_row = static_cast<uint32_t>(hole_y) + hole_height;
    hole.width = std::min<uint32_t>(hole_width, width - hole.column);
  }
  banked_row_walk(image, width, x, y, width, height, hole);
}

// Pixel by pixel, because every byte has to be tested; banks are selected as the walk passes
// them whether or not anything is written there. Each row goes in as many pieces as it has banks,
// and the bank of a piece is selected before its first pixel, so the walk never selects a bank
// beyond the rectangle's last pixel.
void put_screen_rect_transparent(const uint8_t* image, uint16_t x, uint16_t y, uint16_t width,
                                 uint16_t height) {
  BankedCursor cursor(x, y);
  const uint8_t* pixel = image;
  for (uint32_t row = 0; row < height; ++row) {
    if (row > 0) cursor.move_to_next_row(width);
    uint32_t column = 0;
    while (column < width) {
      cursor.settle();
      const uint32_t piece = std::min<uint32_t>(width - column, cursor.rest_of_window());
      const uint32_t offset = cursor.window_offset();
      for (uint32_t k = 0; k < piece; ++k, ++pixel) {
        if (*pixel != 0) pc::window_poke(static_cast<uint16_t>(offset + k), *pixel);
      }
      cursor.move(piece);
      column += piece;
    }
  }
}

namespace {

// The part of a width x height rectangle at (x, y) that lies inside an image of the given size:
// the columns and rows from the corner on (none when the corner lies outside). The sums are
// formed in 32 bits, so a corner at 65535 or a width that would wrap in 16 bits clips too.
struct ImagePart {
  uint32_t columns = 0;
  uint32_t rows = 0;
};

ImagePart part_inside(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint32_t image_width,
                      uint32_t image_height) {
  ImagePart part;
  if (x < image_width && y < image_height) {
    part.columns = std::min<uint32_t>(width, image_width - x);
    part.rows = std::min<uint32_t>(height, image_height - y);
  }
  return part;
}

ImagePart part_inside_large_image(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  return part_inside(x, y, width, height, graphics_state.buffer_width, graphics_state.buffer_height);
}

}  // namespace

void buffer_get_rect(const uint8_t* large_image, PixelBuffer compact_image, uint16_t x, uint16_t y,
                     uint16_t width, uint16_t height) {
  const uint32_t stride = graphics_state.buffer_width;
  const ImagePart part = part_inside_large_image(x, y, width, height);
  // A rectangle wholly inside the image is one copy of rows.
  if (part.columns == width && part.rows == height && width > 0) {
    pc::mem_copy_rows(compact_image, width, large_image + y * stride + x, stride, width, height);
    return;
  }
  for (uint32_t row = 0; row < height; ++row) {
    uint8_t* target = compact_image + row * width;
    const uint32_t columns = row < part.rows ? part.columns : 0;
    if (columns > 0) pc::mem_copy(target, large_image + (y + row) * stride + x, columns);
    if (columns < width) pc::mem_set(target + columns, 0, width - columns);
  }
}

void buffer_put_rect(PixelBuffer large_image, const uint8_t* compact_image, uint16_t x, uint16_t y,
                     uint16_t width, uint16_t height) {
  const uint32_t stride = graphics_state.buffer_width;
  const ImagePart part = part_inside_large_image(x, y, width, height);
  if (part.columns == 0) return;
  pc::mem_copy_rows(large_image + y * stride + x, stride, compact_image, width, part.columns, part.rows);
}

namespace {

// Copies the non-zero bytes of a row over the target, eight at a time: a byte mask of the non-zero
// source bytes picks source or target for each byte without a branch.
void copy_row_transparent(uint8_t* target, const uint8_t* source, uint32_t width) {
  constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr uint64_t high = 0x8080808080808080ull;
  uint32_t column = 0;
  for (; column + 8 <= width; column += 8) {
    uint64_t value, under;
    std::memcpy(&value, source + column, 8);
    std::memcpy(&under, target + column, 8);
    const uint64_t nonzero = (((value & low7) + low7) | value) & high;  // top bit of non-zero bytes
    const uint64_t mask = (nonzero >> 7) * 0xFF;
    const uint64_t merged = (value & mask) | (under & ~mask);
    std::memcpy(target + column, &merged, 8);
  }
  for (; column < width; ++column) {
    if (source[column] != 0) target[column] = source[column];
  }
}

}  // namespace

void buffer_put_rect_transparent(PixelBuffer large_image, const uint8_t* compact_image, uint16_t x,
                                 uint16_t y, uint16_t width, uint16_t height) {
  const uint32_t stride = graphics_state.buffer_width;
  const ImagePart part = part_inside_large_image(x, y, width, height);
  if (part.columns == 0) return;
  pc::cpu_work(pc::Work::masked_pixels, part.columns * part.rows);
  for (uint32_t row = 0; row < part.rows; ++row) {
    copy_row_transparent(large_image + (y + row) * stride + x, compact_image + row * width, part.columns);
  }
}

// A view larger than the image draws nothing; a view that reaches past the image's right or
// bottom edge draws the part inside it, and the screen beyond that part keeps its pixels.
void put_buffer_view(const uint8_t* large_image, uint16_t source_x, uint16_t source_y,
                     uint16_t screen_x, uint16_t screen_y, uint16_t width, uint16_t height) {
  if (width > graphics_state.buffer_width || height > graphics_state.buffer_height) return;
  const uint32_t stride = graphics_state.buffer_width;
  const ImagePart part = part_inside_large_image(source_x, source_y, width, height);
  const uint8_t* view = large_image;
  if (part.columns > 0 && part.rows > 0) view += static_cast<uint32_t>(source_y) * stride + source_x;
  banked_row_walk(view, stride, screen_x, screen_y, static_cast<uint16_t>(part.columns),
                  static_cast<uint16_t>(part.rows));
}

void copy_rect_between(PixelBuffer destination, const uint8_t* source, uint16_t destination_width,
                       uint16_t destination_height, uint16_t source_width, uint16_t source_height,
                       uint16_t destination_x, uint16_t destination_y, uint16_t source_x,
                       uint16_t source_y, uint16_t width, uint16_t height) {
  if (static_cast<uint32_t>(source_x) + width > source_width ||
      static_cast<uint32_t>(source_y) + height > source_height ||
      static_cast<uint32_t>(destination_x) + width > destination_width ||
      static_cast<uint32_t>(destination_y) + height > destination_height) {
    return;
  }
  for (uint32_t row = 0; row < height; ++row) {
    // The runtime's copy is a memmove: the two images may be one and the same.
    pc::mem_copy(destination + (destination_y + row) * destination_width + destination_x,
                 source + (source_y + row) * source_width + source_x, width);
  }
}
