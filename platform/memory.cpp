// The first megabyte, and the program's heap with injectable allocation failures.
#include <cstdlib>
#include <cstring>

#include "platform/devices.h"

namespace pc {
namespace dev {

std::vector<uint8_t> low_memory(MEGABYTE, 0);

void reset_memory() {
  std::fill(low_memory.begin(), low_memory.end(), uint8_t{0});
  // The system BIOS at 0xF0000 carries its own ROM header; the video ROM scan stops below it.
  low_memory[0xF0000] = 0x55;
  low_memory[0xF0001] = 0xAA;
  const char* bios = "Loupe PC/AT system BIOS";
  std::memcpy(&low_memory[0xFE000], bios, std::strlen(bios));
}

}  // namespace dev

uint8_t* linear(uint32_t physical) { return dev::low_memory.data() + (physical % dev::MEGABYTE); }

void* mem_alloc(std::size_t bytes) {
  if (dev::host.fail_allocation_in >= 0) {
    if (dev::host.fail_allocation_in == 0) {
      dev::host.fail_allocation_in = -1;
      return nullptr;
    }
    --dev::host.fail_allocation_in;
  }
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block != nullptr) ++dev::host.live_allocations;
  return block;
}

void mem_free(void* block) {
  if (block == nullptr) return;
  --dev::host.live_allocations;
  std::free(block);
}

}  // namespace pc
