#include "text/file_length.h"

int32_t file_length(std::FILE* file) {
  const long position = std::ftell(file);
  if (position < 0) return -1;
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return static_cast<int32_t>(length);
}
