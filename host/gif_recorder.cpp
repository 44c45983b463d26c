// The GIF recorder: giflib writes the frames as they come; the logical screen is made as large
// as the largest frame once the run is over.
#include "host/gif_recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr uint64_t NS_PER_CENTISECOND = 10'000'000;
// Where the logical screen's width and height sit: after the six bytes of "GIF89a".
constexpr long SCREEN_SIZE_OFFSET = 6;

bool same_picture(const ScreenImage& a, const ScreenImage& b) {
  return a.width == b.width && a.height == b.height && a.palette == b.palette && a.pixels == b.pixels;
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
    if (same_palette) return a != b;
    return std::memcmp(&before.palette[a * 3u], &after.palette[b * 3u], 3) != 0;
  };
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    int first = -1, last = -1;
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

GifRecorder::~GifRecorder() {
  if (gif_) {
    std::string ignored;
    close(last_frame_ns_, ignored);
  }
}

bool GifRecorder::open(const std::string& path, std::string& error) {
  // Made with the user's umask, as any file a program writes (giflib's own open makes it private).
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  int code = 0;
  gif_ = EGifOpenFileHandle(fd, &code);
  if (!gif_) {
    ::close(fd);
    error = "cannot write " + path + ": " + GifErrorString(code);
    return false;
  }
  EGifSetGifVersion(gif_, true);
  path_ = path;
  return true;
}

uint64_t GifRecorder::centiseconds(uint64_t at_ns) const {
  const uint64_t since = at_ns > origin_ns_ ? at_ns - origin_ns_ : 0;
  return (since + NS_PER_CENTISECOND / 2) / NS_PER_CENTISECOND;
}

bool GifRecorder::check(int gif_result) {
  if (gif_result == GIF_OK) return true;
  if (error_.empty()) error_ = std::string("writing ") + path_ + ": " + GifErrorString(gif_->Error);
  return false;
}

void GifRecorder::add_frame(const ScreenImage& image, uint64_t at_ns) {
  if (!gif_ || !error_.empty() || image.width == 0 || image.height == 0) return;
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
  pending_ = {image, now_cs};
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

bool GifRecorder::write_pending(uint64_t delay_cs, bool next_size_differs) {
  const ScreenImage& image = pending_.image;
  if (!have_written_ && !write_screen_descriptor(image)) return false;

  // A frame after a change of size starts on a cleared canvas, and the one before a change
  // clears all of its picture away, so both are written whole.
  const bool whole = !have_written_ || written_.width != image.width || written_.height != image.height ||
                     next_size_differs;
  Rect rect = whole ? Rect{0, 0, image.width, image.height} : changed_rect(written_, image);
  if (rect.w == 0) rect = {0, 0, 1, 1};  // nothing changed after all: one pixel carries the time

  GraphicsControlBlock control{};
  // Before a change of size the frame is cleared away, so no part of it shows around a smaller one.
  control.DisposalMode = next_size_differs ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::min<uint64_t>(delay_cs, 0xFFFF));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (!check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension))) return false;

  const ColourMap local(image.palette == global_palette_ ? nullptr : colour_map(image.palette));
  if (!check(EGifPutImageDesc(gif_, rect.x, rect.y, rect.w, rect.h, false, local.get()))) return false;
  std::vector<GifPixelType> row(static_cast<std::size_t>(rect.w));
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const uint8_t* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width + rect.x;
    std::copy_n(source, rect.w, row.begin());
    if (!check(EGifPutLine(gif_, row.data(), rect.w))) return false;
  }

  canvas_width_ = std::max(canvas_width_, image.width);
  canvas_height_ = std::max(canvas_height_, image.height);
  written_ = image;
  have_written_ = true;
  ++frames_written_;
  return true;
}

bool GifRecorder::close(uint64_t end_ns, std::string& error) {
  if (!gif_) {
    error = error_;
    return error_.empty();
  }
  if (error_.empty()) {
    if (!have_pending_) {
      // A run that showed nothing still leaves a valid picture: one black pixel.
      pending_.image.width = pending_.image.height = 1;
      pending_.image.pixels.assign(1, 0);
      have_pending_ = true;
    }
    const uint64_t shown = centiseconds(end_ns) - std::min(centiseconds(end_ns), pending_.start_cs);
    write_pending(std::max<uint64_t>(shown, GIF_MIN_DELAY_CENTISECONDS), false);
  }
  int code = 0;
  if (EGifCloseFile(gif_, &code) != GIF_OK && error_.empty()) {
    error_ = "writing " + path_ + ": " + GifErrorString(code);
  }
  gif_ = nullptr;
  have_pending_ = false;

  if (error_.empty()) {
    // The logical screen holds the largest frame of the run.
    std::FILE* file = std::fopen(path_.c_str(), "r+b");
    const uint8_t size[4] = {static_cast<uint8_t>(canvas_width_), static_cast<uint8_t>(canvas_width_ >> 8),
                             static_cast<uint8_t>(canvas_height_), static_cast<uint8_t>(canvas_height_ >> 8)};
    const bool patched = file && std::fseek(file, SCREEN_SIZE_OFFSET, SEEK_SET) == 0 &&
                         std::fwrite(size, 1, sizeof size, file) == sizeof size;
    if (file && std::fclose(file) != 0) error_ = "writing " + path_;
    if (!patched && error_.empty()) error_ = "writing " + path_;
  }
  error = error_;
  return error_.empty();
}

}  // namespace host
