// Animated GIF recordings of a run (--record FILE.gif): the screen at every modelled refresh,
// timed by emulated time, in windowed and headless runs alike.
//
// GIF counts time in hundredths of a second and viewers hold frames shorter than two hundredths
// much longer than asked, so a frame that would show for less than that gives its place to the
// one after it: at 60 Hz two frames of three are kept, each shown for its true time, and the
// animation runs at the emulated speed. A frame that shows nothing new only lengthens the one
// before it; the others carry the rectangle that changed, with their own colour table where the
// DAC has changed (a fade).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/capture/gif_lzw.h"
#include "host/capture/output_file.h"
#include "host/capture/recorder.h"
#include "host/screen/screen_image.h"

struct GifFileType;

namespace host {

constexpr unsigned GIF_MIN_DELAY_CENTISECONDS = 2;

class GifRecorder final : public Recorder {
 public:
  GifRecorder() = default;
  ~GifRecorder() override;
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Starts the file (complete or absent: see host/capture/output_file.h). False, with the reason, if
  // it cannot be written.
  bool open(const std::string& path, std::string& error) override;
  bool is_open() const override { return gif_ != nullptr; }

  // The most bytes the file may have: a frame that could go beyond it is not written, and the
  // recording ends with the frames before it (0: no limit).
  void set_byte_limit(uint64_t bytes) override { byte_limit_ = bytes; }
  // True once a frame was left out for the limit, with the emulated time it was due.
  bool limit_reached() const override { return limit_reached_; }
  uint64_t limit_reached_at_ns() const override { return limit_reached_at_ns_; }
  uint64_t bytes_written() const override { return bytes_written_; }

  // The screen as it is at emulated time `at_ns` (nondecreasing from frame to frame).
  void add_frame(const ScreenImage& image, uint64_t at_ns) override;

  // Ends the animation: the last frame stays until `end_ns`, and the file is put in place. False,
  // with the reason, if anything could not be written (now or earlier): then no file is left.
  bool close(uint64_t end_ns, std::string& error) override;
  // Ends without a file (the run is being abandoned).
  void abandon() override;

  // Frames in the file so far (the last one added is written only when the next differs).
  std::size_t frames_written() const { return frames_written_; }

 private:
  struct Pending {
    ScreenImage image;
    uint64_t start_cs = 0;
  };

  uint64_t centiseconds(uint64_t at_ns) const;
  bool write_screen_descriptor(const ScreenImage& first);
  bool write_pending(uint64_t delay_cs, bool next_size_differs);
  void put_image_descriptor(int x, int y, int w, int h, const std::array<uint8_t, 768>* palette);
  bool check(int gif_result);
  bool put_held_frame(uint64_t at_cs);
  static int write_bytes(GifFileType* gif, const uint8_t* bytes, int size);

  std::string path_;
  OutputFile file_;
  GifFileType* gif_ = nullptr;
  uint64_t bytes_written_ = 0;
  uint64_t byte_limit_ = 0;
  bool limit_reached_ = false;
  uint64_t limit_reached_at_ns_ = 0;
  std::string error_;
  // While a frame is coded, giflib's output is held here (see put_held_frame).
  bool holding_frame_ = false;
  std::vector<uint8_t> frame_bytes_;
  GifLzwEncoder lzw_;
  uint64_t origin_ns_ = 0;
  uint64_t last_frame_ns_ = 0;
  bool have_pending_ = false;
  Pending pending_;
  bool have_written_ = false;
  ScreenImage written_;  // the canvas as the frames so far leave it
  std::array<uint8_t, 768> global_palette_{};
  uint16_t canvas_width_ = 0, canvas_height_ = 0;
  std::size_t frames_written_ = 0;
};

}  // namespace host
