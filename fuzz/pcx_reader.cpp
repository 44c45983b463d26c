// libFuzzer target for the PCX reader: every input becomes the demonstration's picture file in a
// scratch working directory and is loaded by the same call and under the same name as the
// demonstration loads it; a refused file is described as the demonstration describes it. The
// reader must never touch memory outside its buffers, whatever the file holds (AddressSanitizer
// and UndefinedBehaviorSanitizer watch it). The machine's heap keeps its own limit: a picture
// larger than the emulated memory is refused there, as on the real machine.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demonstration.h"
#include "app/pcx_picture.h"
#include "app/picture_check.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace {

std::string scratch_directory;

void remove_scratch_directory() {
  if (scratch_directory.empty()) return;
  std::remove((scratch_directory + "/" + PICTURE_FILE).c_str());
  ::rmdir(scratch_directory.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/loupe_fuzz_pcx_XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("pcx_reader: cannot make a scratch directory");
    std::exit(1);
  }
  scratch_directory = pattern;
  std::atexit(remove_scratch_directory);
  // Writing the palette waits for a vertical retrace by polling the input status port; slow port
  // accesses let that wait take a few polls instead of thousands, and change nothing else.
  pc::Profile profile;
  profile.port_access_ns = 500'000;
  pc::power_on(profile);
  pc::set_stdout_echo(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A new file each time rather than the old one cut to 0 bytes: file systems flush a file that
  // is truncated and written again when it is closed, which would make the disk the bottleneck.
  std::remove(PICTURE_FILE);
  std::FILE* file = std::fopen(PICTURE_FILE, "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  PixelBuffer loaded = nullptr;
  PcxHeader header;
  const int result = load_pcx_picture(&loaded, PICTURE_FILE, &header);
  if (result == 1) {
    // Touch the first and last pixel that the header promises.
    const uint32_t width = static_cast<uint16_t>(header.xmax - header.xmin + 1);
    const uint32_t height = static_cast<uint16_t>(header.ymax - header.ymin + 1);
    const uint32_t pixels = width * height;
    if (pixels == 0 || pcx_fault != PCX_FAULT_NONE) __builtin_trap();  // a picture has pixels
    volatile uint8_t sink = static_cast<uint8_t>(loaded[0] ^ loaded[pixels - 1]);
    (void)sink;
    (void)picture_is_large_enough(header);
    pc::mem_free(loaded);
  } else {
    if (result != 0 || loaded != nullptr || pcx_fault == PCX_FAULT_NONE) __builtin_trap();
    char line[81];
    describe_unloadable_picture(PICTURE_FILE, line, sizeof line);
  }
  return 0;
}
