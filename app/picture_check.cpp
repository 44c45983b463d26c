// The faults of a picture file, told in one line that names the file.
#include "app/picture_check.h"

#include <cerrno>
#include <cstdio>

#include "app/lens_motion.h"
#include "text/file_length.h"

namespace {

uint16_t picture_width(const PcxHeader& header) { return static_cast<uint16_t>(header.xmax - header.xmin + 1); }
uint16_t picture_height(const PcxHeader& header) { return static_cast<uint16_t>(header.ymax - header.ymin + 1); }

}  // namespace

bool picture_is_large_enough(const PcxHeader& header) {
  return picture_width(header) >= LENS_AREA_WIDTH && picture_height(header) >= LENS_AREA_HEIGHT;
}

void describe_unloadable_picture(const char* file_name, char* line, std::size_t size) {
  std::FILE* file = open_data_file(file_name);
  if (file == nullptr) {
    // A directory, a named pipe or a device is there but refused; anything else is missing.
    if (errno == EISDIR || errno == EINVAL) {
      std::snprintf(line, size, "%s: cannot read the picture file (not a regular file)", file_name);
    } else {
      std::snprintf(line, size, "%s: cannot open the picture file (missing or unreadable)", file_name);
    }
    return;
  }
  PcxHeader header = {};
  const bool whole_header = std::fread(&header, 1, sizeof header, file) == sizeof header;
  const long long length = file_length(file);  // read before the file is closed
  std::fclose(file);
  const auto x_first = static_cast<unsigned>(header.xmin), x_last = static_cast<unsigned>(header.xmax);
  const auto y_first = static_cast<unsigned>(header.ymin), y_last = static_cast<unsigned>(header.ymax);
  switch (whole_header ? check_pcx_header(header, length) : PCX_FAULT_TOO_SHORT) {
    case PCX_FAULT_TOO_SHORT:
      std::snprintf(line, size, "%s: too short to be a PCX picture with a palette (%lld bytes)", file_name, length);
      return;
    case PCX_FAULT_NOT_8_BIT:
      std::snprintf(line, size, "%s: not an 8-bit picture (%u bits, %u planes); 256 colours needed", file_name,
                    static_cast<unsigned>(header.bits_per_pixel), static_cast<unsigned>(header.plane_count));
      return;
    case PCX_FAULT_NO_PICTURE:
      std::snprintf(line, size, "%s: the header describes no picture (x %u..%u, y %u..%u)", file_name, x_first,
                    x_last, y_first, y_last);
      return;
    case PCX_FAULT_LINE_LENGTH:
      std::snprintf(line, size, "%s: %u bytes per line cannot hold rows of %u pixels", file_name,
                    static_cast<unsigned>(header.bytes_per_line), static_cast<unsigned>(picture_width(header)));
      return;
    case PCX_FAULT_BEYOND_FILE:
      std::snprintf(line, size, "%s: %lld bytes cannot hold a %u x %u picture", file_name, length,
                    static_cast<unsigned>(picture_width(header)), static_cast<unsigned>(picture_height(header)));
      return;
    case PCX_FAULT_TOO_LONG:
      // The line fits the text screen's 80 columns, so the most it could take is left out.
      std::snprintf(line, size, "%s: %lld bytes, more than a %u x %u picture can take", file_name, length,
                    static_cast<unsigned>(picture_width(header)), static_cast<unsigned>(picture_height(header)));
      return;
    default:
      break;
  }
  if (pcx_fault == PCX_FAULT_NO_PALETTE) {
    std::snprintf(line, size, "%s: the pixels run into the palette block (the file is cut short)", file_name);
  } else {
    std::snprintf(line, size, "%s: no memory for the %u x %u picture", file_name,
                  static_cast<unsigned>(picture_width(header)), static_cast<unsigned>(picture_height(header)));
  }
}

void describe_small_picture(const char* file_name, const PcxHeader& header, char* line, std::size_t size) {
  std::snprintf(line, size, "%s: the picture is %u x %u, at least %u x %u needed", file_name,
                static_cast<unsigned>(picture_width(header)), static_cast<unsigned>(picture_height(header)),
                static_cast<unsigned>(LENS_AREA_WIDTH), static_cast<unsigned>(LENS_AREA_HEIGHT));
}
