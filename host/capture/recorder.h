// Recordings of a run: the screen at every modelled refresh, timed by emulated time, as an
// animated GIF (host/capture/gif_recorder.h) or a lossless video (host/capture/video_recorder.h), chosen by
// the file's extension (host/capture/recorder_factory.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/screen/screen_image.h"

namespace host {

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Starts the file (complete or absent: see host/capture/output_file.h). False, with the reason, if it
  // cannot be written.
  virtual bool open(const std::string& path, std::string& error) = 0;
  virtual bool is_open() const = 0;
  // The most bytes the file may have: a frame that could go beyond it is not written, and the
  // recording ends with the frames before it (0: no limit).
  virtual void set_byte_limit(uint64_t bytes) = 0;
  // True once a frame was left out for the limit, with the emulated time it was due.
  virtual bool limit_reached() const = 0;
  virtual uint64_t limit_reached_at_ns() const = 0;
  virtual uint64_t bytes_written() const = 0;
  // The screen as it is at emulated time `at_ns` (nondecreasing from frame to frame).
  virtual void add_frame(const ScreenImage& image, uint64_t at_ns) = 0;
  // Ends the recording: the last frame stays until `end_ns`, and the file is put in place.
  // False, with the reason, if anything could not be written (now or earlier): then no file is
  // left.
  virtual bool close(uint64_t end_ns, std::string& error) = 0;
  // Ends without a file (the run is being abandoned).
  virtual void abandon() = 0;
};

}  // namespace host
