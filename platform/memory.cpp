// The first megabyte, and the program's heap with injectable allocation failures.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/memory.h"
#include "platform/owner.h"
#include "platform/processor.h"

namespace pc {
namespace dev {

std::vector<uint8_t> first_megabyte_at_power_on() {
  std::vector<uint8_t> low(MEGABYTE, 0);
  // The system BIOS at 0xF0000 carries its own ROM header; the video ROM scan stops below it.
  low[0xF0000] = 0x55;
  low[0xF0001] = 0xAA;
  const char* bios = "Loupe PC/AT system BIOS";
  std::memcpy(&low[0xFE000], bios, std::strlen(bios));
  return low;
}

}  // namespace dev

uint8_t* linear(uint32_t physical) { return dev::memory.low.data() + (physical % dev::MEGABYTE); }
const uint8_t* text_screen() { return linear(dev::TEXT_SCREEN); }

namespace {
// Each block carries its size in front of it, so the heap can keep the machine's memory limit.
constexpr std::size_t BLOCK_HEADER = 16;
// The blocks handed out and not given back, so that the memory of a program that never ends by
// itself can be taken back as DOS takes it back at a program's end. Like live_allocations, it
// outlives power-on.
std::unordered_set<void*>& blocks_held() {
  static std::unordered_set<void*> blocks;
  return blocks;
}
}  // namespace

void* mem_alloc(std::size_t bytes) {
  if (dev::owner.fail_allocation_in >= 0) {
    if (dev::owner.fail_allocation_in == 0) {
      dev::owner.fail_allocation_in = -1;
      return nullptr;
    }
    --dev::owner.fail_allocation_in;
  }
  const int64_t limit = static_cast<int64_t>(dev::owner.profile.heap_kb) * 1024;
  if (bytes > static_cast<std::size_t>(limit) || dev::memory.heap_in_use + static_cast<int64_t>(bytes) > limit)
    return nullptr;  // more than the machine has
  auto* block = static_cast<uint8_t*>(std::malloc(bytes + BLOCK_HEADER));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  dev::memory.heap_in_use += static_cast<int64_t>(bytes);
  ++dev::owner_hooks.live_allocations;
  blocks_held().insert(block + BLOCK_HEADER);
  return block + BLOCK_HEADER;
}

void mem_free(void* block) {
  if (block == nullptr) return;
  auto* start = static_cast<uint8_t*>(block) - BLOCK_HEADER;
  std::size_t bytes;
  std::memcpy(&bytes, start, sizeof bytes);
  dev::memory.heap_in_use -= static_cast<int64_t>(bytes);
  --dev::owner_hooks.live_allocations;
  blocks_held().erase(block);
  std::free(start);
}

void release_program_memory() {
  const std::unordered_set<void*> blocks = blocks_held();
  for (void* block : blocks) mem_free(block);
}

}  // namespace pc

namespace pc {
namespace dev {

// Bytes moved through the window: the video bus time, or the processor's own time for the
// move where that is longer (a slow processor cannot feed a fast bus).
void charge_bus(std::size_t bytes) { charge_ps(std::max(bus_ps(bytes), memory_ps(bytes))); }

void fill_words(uint8_t* destination, uint32_t value, std::size_t bytes) {
  if (bytes < 4) return;
  // A word of four equal bytes (a screen cleared to one colour) is a byte fill.
  if (value == (value & 0xFFu) * 0x01010101u) {
    std::memset(destination, static_cast<int>(value & 0xFFu), bytes);
    return;
  }
  // Lay down one word, then keep doubling the filled part.
  std::memcpy(destination, &value, 4);
  std::size_t filled = 4;
  while (filled < bytes) {
    const std::size_t step = std::min(filled, bytes - filled);
    std::memcpy(destination + filled, destination, step);
    filled += step;
  }
}

}  // namespace dev

// Each costs the processor's time for the bytes at its memory throughput.
void mem_copy(void* destination, const void* source, std::size_t bytes) {
  std::memmove(destination, source, bytes);
  dev::charge_ps(dev::memory_ps(bytes));
}

// Where the processor's time is charged, row by row as mem_copy charges it (the machine may
// deliver an interrupt between two rows).
void mem_copy_rows(void* destination, std::size_t destination_stride, const void* source,
                   std::size_t source_stride, std::size_t width, std::size_t rows) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  if (dev::memory_ps(width) == 0) {
    dev::copy_rows(to, destination_stride, from, source_stride, width, rows);
    return;
  }
  for (std::size_t r = 0; r < rows; ++r) mem_copy(to + r * destination_stride, from + r * source_stride, width);
}

void mem_set(void* destination, uint8_t value, std::size_t bytes) {
  std::memset(destination, value, bytes);
  dev::charge_ps(dev::memory_ps(bytes));
}

void mem_set32(void* destination, uint32_t value, std::size_t words) {
  dev::fill_words(static_cast<uint8_t*>(destination), value, words * 4);
  dev::charge_ps(dev::memory_ps(words * 4));
}

}  // namespace pc
