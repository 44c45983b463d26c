// Recordings of a run: the screen at every modelled refresh, timed by emulated time, as an
// animated GIF (host/gif_recorder.h) or a lossless video (host/video_recorder.h), chosen by
// the file's extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/screen_image.h"

namespace host {

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Creates the file. False, with the reason, if it cannot be written.
  virtual bool open(const std::string& path, std::string& error) = 0;
  virtual bool is_open() const = 0;
  // The screen as it is at emulated time `at_ns` (nondecreasing from frame to frame).
  virtual void add_frame(const ScreenImage& image, uint64_t at_ns) = 0;
  // Ends the recording: the last frame stays until `end_ns`. False, with the reason, if
  // anything could not be written (now or earlier).
  virtual bool close(uint64_t end_ns, std::string& error) = 0;
};

// The extensions a recording may have: ".gif", ".mkv", ".webm", ".mp4" (any case).
bool is_recording_name(const std::string& path);
// A recorder for the file's kind (by its extension), or null for another extension.
std::unique_ptr<Recorder> make_recorder(const std::string& path);

}  // namespace host
