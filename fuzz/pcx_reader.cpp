// libFuzzer target for the PCX reader: every input is written to a scratch file and loaded as
// the demonstration loads its picture. The reader must never touch memory outside its buffers,
// whatever the file holds (AddressSanitizer and UndefinedBehaviorSanitizer watch it).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/pcx_picture.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

const std::string& scratch_file() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/loupe_fuzz_pcx_" +
           std::to_string(::getpid()) + ".pcx";
  }();
  return path;
}

// The program's heap is that of a 32-bit DOS extender on a machine of a few megabytes: a
// picture declared far larger than that cannot be allocated there, and the reader must then
// give 0. Such allocations are made to fail in the same way here, rather than taking gigabytes
// of the host's memory.
constexpr uint64_t HEAP_BYTES = 16u << 20;

uint64_t declared_pixels(const uint8_t* data, size_t size) {
  if (size < sizeof(PcxHeader)) return 0;
  PcxHeader header;
  std::memcpy(&header, data, sizeof header);
  const uint32_t width = static_cast<uint16_t>(header.xmax - header.xmin + 1);
  const uint32_t height = static_cast<uint16_t>(header.ymax - header.ymin + 1);
  return static_cast<uint64_t>(width) * height;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::power_on(pc::Profile{});
  pc::set_stdout_echo(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(scratch_file().c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  if (declared_pixels(data, size) > HEAP_BYTES) pc::fail_allocation(0);
  PixelBuffer picture = nullptr;
  PcxHeader header;
  const int result = load_pcx_picture(&picture, scratch_file().c_str(), &header);
  pc::fail_allocation(-1);
  if (result == 1) {
    // Touch the first and last pixel that the header promises.
    const uint32_t width = static_cast<uint16_t>(header.xmax - header.xmin + 1);
    const uint32_t height = static_cast<uint16_t>(header.ymax - header.ymin + 1);
    const uint32_t pixels = width * height;
    volatile uint8_t sink = 0;
    if (pixels > 0) sink = static_cast<uint8_t>(picture[0] ^ picture[pixels - 1]);
    (void)sink;
    pc::mem_free(picture);
  } else if (result != 0 || picture != nullptr) {
    __builtin_trap();  // a refusal must leave the caller's pointer alone
  }
  return 0;
}
