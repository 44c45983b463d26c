#include "text/file_font.h"

#include <cstdio>

#include "platform/pc.h"
#include "text/file_length.h"
#include "text/font_registry.h"

uint8_t* file_font_buffer = nullptr;

namespace {

// The whole file in a new buffer, or null (with nothing left allocated) when it cannot be read
// completely or is too short for the font's layout.
uint8_t* read_font_file(std::FILE* file) {
  const int64_t length = file_length(file);
  if (length < int64_t{FILE_FONT_BYTES} || length > int64_t{FILE_FONT_MOST_BYTES}) return nullptr;
  auto* buffer = static_cast<uint8_t*>(pc::mem_alloc(static_cast<std::size_t>(length)));
  if (buffer == nullptr) return nullptr;
  if (std::fread(buffer, static_cast<std::size_t>(length), 1, file) != 1) {
    pc::mem_free(buffer);
    return nullptr;
  }
  return buffer;
}

}  // namespace

int load_file_font() {
  std::FILE* file = open_data_file("data.fnt");
  if (file == nullptr) return 0;
  uint8_t* buffer = read_font_file(file);
  std::fclose(file);
  if (buffer == nullptr) return 0;
  file_font_buffer = buffer;
  register_ascii_font(file_font_buffer, FONT_TYPE_BITMAP, 16, 32, 32, 32);
  return select_ascii_font(1);
}
