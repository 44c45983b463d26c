// The GIF recorder: giflib writes the frames as they come into the output file's temporary; the
// logical screen is made as large as the largest frame once the run is over, and the file is
// put in place.
#include "host/capture/gif_recorder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace host {

namespace {

constexpr uint64_t NS_PER_CENTISECOND = 10'000'000;
// Where the logical screen's width and height sit: after the six bytes of "GIF89a".
constexpr off_t SCREEN_SIZE_OFFSET = 6;
// The trailer byte that ends the file.
constexpr uint64_t TRAILER_BYTES = 1;
// The image separator, and the descriptor's flags for a local colour table of 256 entries.
constexpr uint8_t IMAGE_DESC_RECORD_TYPE_BYTE = 0x2C;
constexpr uint8_t LOCAL_TABLE_OF_256 = 0x87;

bool same_picture(const ScreenImage& a, const ScreenImage& b) {
  return a.width == b.width && a.height == b.height && a.palette == b.palette && a.pixels == b.pixels;
}

// The first and the last byte where two rows of `width` bytes differ, compared eight bytes at a
// time; false when none does.
bool differing_span(const uint8_t* a, const uint8_t* b, int width, int& first, int& last) {
  const auto word = [](const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  // Where in a word of differences its lowest-addressed and its highest-addressed byte lie.
  const auto lowest = [](uint64_t diff) {
    return (std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff)) / 8;
  };
  const auto highest = [](uint64_t diff) {
    return 7 - (std::endian::native == std::endian::little ? std::countl_zero(diff) : std::countr_zero(diff)) / 8;
  };
  constexpr int WORD = sizeof(uint64_t);
  int x = 0;
  first = -1;
  for (; x + WORD <= width; x += WORD) {
    if (const uint64_t diff = word(a + x) ^ word(b + x); diff != 0) {
      first = x + lowest(diff);
      break;
    }
  }
  if (first < 0) {
    for (; x < width; ++x) {
      if (a[x] != b[x]) {
        first = x;
        break;
      }
    }
    if (first < 0) return false;
  }
  int end = width;
  for (; end - WORD >= first; end -= WORD) {
    if (const uint64_t diff = word(a + end - WORD) ^ word(b + end - WORD); diff != 0) {
      last = end - WORD + highest(diff);
      return true;
    }
  }
  for (last = end - 1; a[last] == b[last]; --last) {
  }
  return true;
}

// The smallest rectangle holding every pixel whose colour differs between two screens of one
// size; empty (w = 0) when none does. Colours are compared, not indices, so a palette change
// alone marks every pixel it recolours.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
Rect changed_rect(const ScreenImage& before, const ScreenImage& after) {
  const int width = after.width, height = after.height;
  const bool same_palette = before.palette == after.palette;
  const auto differs = [&](std::size_t i) {
    const uint8_t a = before.pixels[i], b = after.pixels[i];
    return std::memcmp(&before.palette[a * 3u], &after.palette[b * 3u], 3) != 0;
  };
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    int first = -1, last = -1;
    if (same_palette) {
      // With one palette the indices are compared, a word at a time.
      if (!differing_span(&before.pixels[row], &after.pixels[row], width, first, last)) continue;
    } else {
      for (int x = 0; x < width; ++x) {
        if (differs(row + x)) {
          first = x;
          break;
        }
      }
      if (first < 0) continue;
      for (int x = width - 1; x >= first; --x) {
        if (differs(row + x)) {
          last = x;
          break;
        }
      }
    }
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// A 256-entry colour table from an 8-bit palette; the caller frees it.
ColorMapObject* colour_map(const std::array<uint8_t, 768>& palette) {
  std::array<GifColorType, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  }
  return GifMakeMapObject(256, colours.data());
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

}  // namespace

GifRecorder::~GifRecorder() { abandon(); }

int GifRecorder::write_bytes(GifFileType* gif, const uint8_t* bytes, int size) {
  auto* self = static_cast<GifRecorder*>(gif->UserData);
  if (self->holding_frame_) {
    self->frame_bytes_.insert(self->frame_bytes_.end(), bytes, bytes + size);
    return size;
  }
  std::string error;
  if (!self->file_.write(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)), error)) {
    if (self->error_.empty()) self->error_ = error;
    return 0;
  }
  self->bytes_written_ += static_cast<uint64_t>(size);
  return size;
}

bool GifRecorder::open(const std::string& path, std::string& error) {
  abandon();
  if (!file_.open(path, error)) return false;
  int code = 0;
  gif_ = EGifOpen(this, &GifRecorder::write_bytes, &code);
  if (!gif_) {
    file_.discard();
    error = GifErrorString(code);
    return false;
  }
  EGifSetGifVersion(gif_, true);
  path_ = path;
  error_.clear();
  bytes_written_ = 0;
  limit_reached_ = false;
  have_pending_ = have_written_ = false;
  frames_written_ = 0;
  canvas_width_ = canvas_height_ = 0;
  return true;
}

void GifRecorder::abandon() {
  if (gif_) {
    int code = 0;
    EGifCloseFile(gif_, &code);
    gif_ = nullptr;
  }
  have_pending_ = false;
  holding_frame_ = false;
  frame_bytes_.clear();
  file_.discard();
}

uint64_t GifRecorder::centiseconds(uint64_t at_ns) const {
  const uint64_t since = at_ns > origin_ns_ ? at_ns - origin_ns_ : 0;
  return (since + NS_PER_CENTISECOND / 2) / NS_PER_CENTISECOND;
}

bool GifRecorder::check(int gif_result) {
  if (gif_result == GIF_OK) return true;
  if (error_.empty()) error_ = GifErrorString(gif_->Error);
  return false;
}

// Puts the frame that giflib has coded into memory into the file when it fits under the limit,
// with the trailer after it; otherwise the recording ends with the frames before it.
bool GifRecorder::put_held_frame(uint64_t at_cs) {
  holding_frame_ = false;
  const bool fits = byte_limit_ == 0 || bytes_written_ + frame_bytes_.size() + TRAILER_BYTES <= byte_limit_;
  if (!fits && !limit_reached_) {
    limit_reached_ = true;
    limit_reached_at_ns_ = origin_ns_ + at_cs * NS_PER_CENTISECOND;
  }
  const bool written = fits && write_bytes(gif_, frame_bytes_.data(), static_cast<int>(frame_bytes_.size())) ==
                                   static_cast<int>(frame_bytes_.size());
  frame_bytes_.clear();
  return written;
}

void GifRecorder::add_frame(const ScreenImage& image, uint64_t at_ns) {
  if (!gif_ || !error_.empty() || limit_reached_ || image.width == 0 || image.height == 0) return;
  last_frame_ns_ = at_ns;
  if (!have_pending_) {
    origin_ns_ = at_ns;
    pending_ = {image, 0};
    have_pending_ = true;
    return;
  }
  if (same_picture(image, pending_.image)) return;
  const uint64_t now_cs = centiseconds(at_ns);
  if (now_cs < pending_.start_cs + GIF_MIN_DELAY_CENTISECONDS) {
    // Too short to show: the newer picture takes the waiting frame's place.
    pending_.image = image;
    return;
  }
  const bool size_changes = image.width != pending_.image.width || image.height != pending_.image.height;
  write_pending(now_cs - pending_.start_cs, size_changes);
  // Assigned in place, so that the pixels reuse the storage of the picture before.
  pending_.image = image;
  pending_.start_cs = now_cs;
}

bool GifRecorder::write_screen_descriptor(const ScreenImage& first) {
  const ColourMap global(colour_map(first.palette));
  global_palette_ = first.palette;
  if (!check(EGifPutScreenDesc(gif_, first.width, first.height, 8, 0, global.get()))) return false;
  // Loop for ever (the browsers' application extension), so the animation plays on a page.
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop_forever[] = {0x01, 0x00, 0x00};
  return check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE)) &&
         check(EGifPutExtensionBlock(gif_, sizeof application, application)) &&
         check(EGifPutExtensionBlock(gif_, sizeof loop_forever, loop_forever)) &&
         check(EGifPutExtensionTrailer(gif_));
}

// The image descriptor, with the frame's own colour table when it has one: written here rather
// than by giflib, whose image functions would code the pixels with its own (slower) encoder.
void GifRecorder::put_image_descriptor(int x, int y, int w, int h, const std::array<uint8_t, 768>* palette) {
  const auto le16 = [](int v) { return std::array<uint8_t, 2>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; };
  frame_bytes_.push_back(IMAGE_DESC_RECORD_TYPE_BYTE);
  for (const int v : {x, y, w, h}) {
    const auto bytes = le16(v);
    frame_bytes_.insert(frame_bytes_.end(), bytes.begin(), bytes.end());
  }
  // A table of 2^(7 + 1) colours follows, not sorted, not interlaced.
  frame_bytes_.push_back(palette ? LOCAL_TABLE_OF_256 : 0);
  if (palette) frame_bytes_.insert(frame_bytes_.end(), palette->begin(), palette->end());
}

bool GifRecorder::write_pending(uint64_t delay_cs, bool next_size_differs) {
  const ScreenImage& image = pending_.image;
  // A frame after a change of size starts on a cleared canvas, and the one before a change
  // clears all of its picture away, so both are written whole.
  const bool whole = !have_written_ || written_.width != image.width || written_.height != image.height ||
                     next_size_differs;
  Rect rect = whole ? Rect{0, 0, image.width, image.height} : changed_rect(written_, image);
  if (rect.w == 0) rect = {0, 0, 1, 1};  // nothing changed after all: one pixel carries the time
  // The frame is coded into memory first, so that it goes into the file only if it fits.
  holding_frame_ = true;
  if (!have_written_ && !write_screen_descriptor(image)) return false;

  GraphicsControlBlock control{};
  // Before a change of size the frame is cleared away, so no part of it shows around a smaller one.
  control.DisposalMode = next_size_differs ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::min<uint64_t>(delay_cs, 0xFFFF));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (!check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension))) return false;

  put_image_descriptor(rect.x, rect.y, rect.w, rect.h, image.palette == global_palette_ ? nullptr : &image.palette);
  const uint8_t* corner = image.pixels.data() + static_cast<std::size_t>(rect.y) * image.width + rect.x;
  lzw_.encode(corner, rect.w, rect.h, image.width, frame_bytes_);
  if (!put_held_frame(pending_.start_cs)) return false;

  canvas_width_ = std::max(canvas_width_, image.width);
  canvas_height_ = std::max(canvas_height_, image.height);
  // The pending picture is replaced next, so it can hand its storage over instead of a copy.
  std::swap(written_, pending_.image);
  have_written_ = true;
  ++frames_written_;
  return true;
}

bool GifRecorder::close(uint64_t end_ns, std::string& error) {
  if (!gif_) {
    error = error_;
    return error_.empty();
  }
  if (error_.empty() && !limit_reached_) {
    if (!have_pending_) {
      // A run that showed nothing still leaves a valid picture: one black pixel.
      pending_.image.width = pending_.image.height = 1;
      pending_.image.pixels.assign(1, 0);
      have_pending_ = true;
    }
    const uint64_t shown = centiseconds(end_ns) - std::min(centiseconds(end_ns), pending_.start_cs);
    write_pending(std::max<uint64_t>(shown, GIF_MIN_DELAY_CENTISECONDS), false);
  }
  if (error_.empty() && !have_written_) error_ = "no frame fits under the limit";
  // A frame that failed halfway is not written; the trailer goes into the file.
  holding_frame_ = false;
  frame_bytes_.clear();
  int code = 0;
  if (EGifCloseFile(gif_, &code) != GIF_OK && error_.empty()) error_ = GifErrorString(code);
  gif_ = nullptr;
  have_pending_ = false;

  if (error_.empty()) {
    // The logical screen holds the largest frame of the run. A pipe cannot be patched: its
    // screen stays the first frame's.
    const uint8_t size[4] = {static_cast<uint8_t>(canvas_width_), static_cast<uint8_t>(canvas_width_ >> 8),
                             static_cast<uint8_t>(canvas_height_), static_cast<uint8_t>(canvas_height_ >> 8)};
    if (::pwrite(file_.fd(), size, sizeof size, SCREEN_SIZE_OFFSET) != static_cast<ssize_t>(sizeof size) &&
        errno != ESPIPE) {
      error_ = std::string("cannot write: ") + std::strerror(errno);
    }
  }
  if (error_.empty()) file_.commit(error_);
  file_.discard();
  error = error_;
  return error_.empty();
}

}  // namespace host
