// The video window's block moves: the runtime's far-memory copies and fills with the window's
// selector on one side. Loads go through the read bank, stores through the write bank, and every
// byte moved costs video bus time.
#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "platform/owner.h"
#include "platform/processor.h"
#include "platform/video/video.h"

namespace pc {
namespace detail {
// Each pair is written in one 16-byte store when the window moves: aligned, it never straddles
// a page.
alignas(16) const uint8_t* window_loads[2] = {nullptr, nullptr};
alignas(16) uint8_t* window_stores[2] = {nullptr, nullptr};
}  // namespace detail

namespace {

constexpr uint32_t HALF = dev::WINDOW_SIZE / 2;

// The part of a move that lies inside the window: what runs past its end is not decoded there.
std::size_t within_window(uint32_t offset, std::size_t bytes) {
  if (offset >= dev::WINDOW_SIZE) return 0;
  return std::min<std::size_t>(bytes, dev::WINDOW_SIZE - offset);
}

// Calls piece(memory, done, count) for the runs of video memory that window bytes offset to
// offset + n - 1 reach: one run, unless the card maps the window's halves apart and the bytes
// straddle them.
template <typename Byte, typename Piece>
void for_each_run(Byte* const (&halves)[2], uint32_t offset, std::size_t n, Piece piece) {
  if (n == 0) return;
  if (halves[1] == halves[0] + HALF || offset + n <= HALF) {
    piece(halves[0] + offset, std::size_t{0}, n);
  } else if (offset >= HALF) {
    piece(halves[1] + (offset - HALF), std::size_t{0}, n);
  } else {
    const std::size_t first = HALF - offset;
    piece(halves[0] + offset, std::size_t{0}, first);
    piece(halves[1], first, n - first);
  }
}

// Bus time for the bytes moved; with a free bus (as benchmarks and --speed max run) not even a
// call, since the window is moved through a row at a time.
inline void charge_window_bytes(std::size_t bytes) {
  if (dev::owner.profile.video_bus_bytes_per_second != 0) dev::charge_bus(bytes);
}

}  // namespace

void window_put(uint32_t offset, const void* source, std::size_t bytes) {
  const std::size_t n = within_window(offset, bytes);
  const auto* from = static_cast<const uint8_t*>(source);
  for_each_run(detail::window_stores, offset, n,
               [from](uint8_t* to, std::size_t done, std::size_t count) { std::memcpy(to, from + done, count); });
  charge_window_bytes(n);
}

void window_get(void* destination, uint32_t offset, std::size_t bytes) {
  const std::size_t n = within_window(offset, bytes);
  auto* to = static_cast<uint8_t*>(destination);
  for_each_run(detail::window_loads, offset, n,
               [to](const uint8_t* from, std::size_t done, std::size_t count) { std::memcpy(to + done, from, count); });
  charge_window_bytes(n);
}

namespace {

// Whether the rows' bytes all lie in one run of video memory, with no bus time to charge row by
// row: then they move in one copy of rows.
template <typename Byte>
bool rows_in_one_run(Byte* const (&halves)[2], uint32_t offset, uint32_t window_stride,
                     std::size_t width, std::size_t rows) {
  if (rows == 0 || dev::owner.profile.video_bus_bytes_per_second != 0) return false;
  const uint64_t end = offset + uint64_t{window_stride} * (rows - 1) + width;
  return end <= dev::WINDOW_SIZE && (halves[1] == halves[0] + HALF || end <= HALF);
}

}  // namespace

void window_put_rows(uint32_t offset, uint32_t window_stride, const void* source,
                     std::size_t image_stride, std::size_t width, std::size_t rows) {
  const auto* from = static_cast<const uint8_t*>(source);
  if (rows_in_one_run(detail::window_stores, offset, window_stride, width, rows)) {
    dev::copy_rows(detail::window_stores[0] + offset, window_stride, from, image_stride, width, rows);
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    window_put(offset + static_cast<uint32_t>(r) * window_stride, from + r * image_stride, width);
  }
}

void window_get_rows(void* destination, std::size_t image_stride, uint32_t offset,
                     uint32_t window_stride, std::size_t width, std::size_t rows) {
  auto* to = static_cast<uint8_t*>(destination);
  if (rows_in_one_run(detail::window_loads, offset, window_stride, width, rows)) {
    dev::copy_rows(to, image_stride, detail::window_loads[0] + offset, window_stride, width, rows);
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    window_get(to + r * image_stride, offset + static_cast<uint32_t>(r) * window_stride, width);
  }
}

void window_fill(uint32_t offset, uint8_t value, std::size_t bytes) {
  const std::size_t n = within_window(offset, bytes);
  for_each_run(detail::window_stores, offset, n,
               [value](uint8_t* to, std::size_t, std::size_t count) { std::memset(to, value, count); });
  charge_window_bytes(n);
}

void window_fill32(uint32_t offset, uint32_t value, std::size_t words) {
  const std::size_t n = within_window(offset, words * 4) / 4 * 4;
  // Word-aligned offsets split only at the halves' boundary, which is word-aligned as well.
  for_each_run(detail::window_stores, offset, n,
               [value](uint8_t* to, std::size_t, std::size_t count) { dev::fill_words(to, value, count); });
  charge_window_bytes(n);
}

void window_move(uint32_t destination, uint32_t source, std::size_t bytes) {
  const std::size_t n = std::min(within_window(destination, bytes), within_window(source, bytes));
  // Byte by byte in ascending order, as rep movsb moves them: where loads and stores reach the
  // same memory, an overlapping move repeats the bytes it has just stored, as on the real machine.
  for (std::size_t i = 0; i < n; ++i) {
    window_poke(static_cast<uint16_t>(destination + i), window_peek(static_cast<uint16_t>(source + i)));
  }
  charge_window_bytes(2 * n);  // every byte crosses the bus twice
}

}  // namespace pc
