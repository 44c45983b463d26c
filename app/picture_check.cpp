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
  const PcxFault fault = whole_header ? check_pcx_header(header, length) : PCX_FAULT_TOO_SHORT;
  if (fault == PCX_FAULT_TOO_SHORT) {
    std::snprintf(line, size, "%s: too short to be a PCX picture with a palette (%lld bytes)", file_name, length);
    return;
  }
  // The reader does not test the first byte, but a refused file that lacks it is some other kind
  // of file (a PNG or JPEG renamed), and its header fields mean nothing.
  if (fault != PCX_FAULT_NONE && header.manufacturer != PCX_MANUFACTURER) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
    std::snprintf(line, size, "%s: not a PCX picture (it begins with %02X %02X %02X %02X, a PCX file with 0A)",
                  file_name, bytes[0], bytes[1], bytes[2], bytes[3]);
    return;
  }
  switch (fault) {
    case PCX_FAULT_PLANES:
      std::snprintf(line, size, "%s: a picture of %u colour planes; one plane of 256 colours needed", file_name,
                    static_cast<unsigned>(header.plane_count));
      return;
    case PCX_FAULT_NO_PICTURE:
      std::snprintf(line, size, "%s: the header describes no picture (x %u..%u, y %u..%u)", file_name, x_first,
                    x_last, y_first, y_last);
      return;
    case PCX_FAULT_LINE_LENGTH:
      std::snprintf(line, size, "%s: %u bytes per line cannot hold rows of %u pixels", file_name,
                    static_cast<unsigned>(header.bytes_per_line), static_cast<unsigned>(picture_width(header)));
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
    std::snprintf(line, size, "%s: cut short: the pixels end early and no palette block follows them",
                  file_name);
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
