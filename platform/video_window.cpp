// The video window's block moves: the runtime's far-memory copies and fills with the window's
// selector on one side. Loads go through the read bank, stores through the write bank, and every
// byte moved costs video bus time.
#include <algorithm>
#include <cstring>

#include "platform/devices.h"

namespace pc {
namespace detail {
const uint8_t* window_loads = nullptr;
uint8_t* window_stores = nullptr;
}  // namespace detail

namespace {

// The part of a move that lies inside the window: what runs past its end is not decoded there.
std::size_t within_window(uint32_t offset, std::size_t bytes) {
  if (offset >= dev::WINDOW_SIZE) return 0;
  return std::min<std::size_t>(bytes, dev::WINDOW_SIZE - offset);
}

}  // namespace

void window_put(uint32_t offset, const void* source, std::size_t bytes) {
  const std::size_t n = within_window(offset, bytes);
  if (n > 0) std::memcpy(detail::window_stores + offset, source, n);
  dev::charge_bus(n);
}

void window_get(void* destination, uint32_t offset, std::size_t bytes) {
  const std::size_t n = within_window(offset, bytes);
  if (n > 0) std::memcpy(destination, detail::window_loads + offset, n);
  dev::charge_bus(n);
}

void window_fill(uint32_t offset, uint8_t value, std::size_t bytes) {
  const std::size_t n = within_window(offset, bytes);
  if (n > 0) std::memset(detail::window_stores + offset, value, n);
  dev::charge_bus(n);
}

void window_fill32(uint32_t offset, uint32_t value, std::size_t words) {
  const std::size_t n = within_window(offset, words * 4) / 4 * 4;
  if (n > 0) dev::fill_words(detail::window_stores + offset, value, n);
  dev::charge_bus(n);
}

void window_move(uint32_t destination, uint32_t source, std::size_t bytes) {
  const std::size_t n = std::min(within_window(destination, bytes), within_window(source, bytes));
  // Byte by byte in ascending order, as rep movsb moves them: with one bank for both, an
  // overlapping move repeats the bytes it has just stored, as on the real machine.
  const uint8_t* from = detail::window_loads + source;
  uint8_t* to = detail::window_stores + destination;
  if (from + n <= to || to + n <= from) {
    std::memcpy(to, from, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
  dev::charge_bus(2 * n);  // every byte crosses the bus twice
}

}  // namespace pc
