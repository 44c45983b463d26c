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

#include "host/recorder.h"
#include "host/screen_image.h"

struct GifFileType;

namespace host {

constexpr unsigned GIF_MIN_DELAY_CENTISECONDS = 2;

class GifRecorder final : public Recorder {
 public:
  GifRecorder() = default;
  ~GifRecorder() override;
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Creates the file. False, with the reason, if it cannot be written.
  bool open(const std::string& path, std::string& error) override;
  bool is_open() const override { return gif_ != nullptr; }

  // The screen as it is at emulated time `at_ns` (nondecreasing from frame to frame).
  void add_frame(const ScreenImage& image, uint64_t at_ns) override;

  // Ends the animation: the last frame stays until `end_ns`. False, with the reason, if anything
  // could not be written (now or earlier).
  bool close(uint64_t end_ns, std::string& error) override;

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
  bool check(int gif_result);

  std::string path_;
  GifFileType* gif_ = nullptr;
  std::string error_;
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
