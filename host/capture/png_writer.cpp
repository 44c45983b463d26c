// PNG through libpng's simplified interface, which reports errors without longjmp. The picture
// is made in memory and written as one complete file.
#include "host/capture/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "host/capture/output_file.h"

namespace host {

// Encodes in two passes, one to learn the size and one to fill a buffer of that size, so the
// target is not touched until the whole PNG exists in memory.
bool write_png(const std::string& path, const ScreenImage& image, std::string& error) {
  // libpng reads width times height bytes through a bare pointer, so the count must match exactly:
  // 320 by 200 needs 64000 pixels.
  if (image.width == 0 || image.height == 0 || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    error = "no picture to save";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  // The palette must hold 256 RGB triples, 768 bytes.
  png.colormap_entries = 256;
  png_alloc_size_t size = 0;
  // This libpng macro takes the structure and the size themselves, not their addresses.
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), image.width, image.palette.data())) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  std::vector<char> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), image.width,
                                 image.palette.data())) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return write_output_file(path, std::string_view(bytes.data(), size), error);
}

bool read_indexed_png(const std::string& path, ScreenImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = png.message;
    return false;
  }
  // Larger sides would wrap in the 16-bit casts below: 65536 would become 0.
  if (!(png.format & PNG_FORMAT_FLAG_COLORMAP) || png.colormap_entries > 256 || png.width > 0xFFFF ||
      png.height > 0xFFFF) {
    error = "not an 8-bit indexed picture";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB_COLORMAP;
  image.width = static_cast<uint16_t>(png.width);
  image.height = static_cast<uint16_t>(png.height);
  image.pixels.assign(static_cast<std::size_t>(png.width) * png.height, 0);
  // A file with fewer than 256 colours leaves the remaining entries black.
  image.palette.fill(0);
  // A failure here returns false with the caller's image already resized and cleared.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), static_cast<png_int_32>(png.width),
                             image.palette.data())) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace host
