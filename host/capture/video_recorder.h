// Lossless video recordings of a run (--record FILE.mkv, .webm or .mp4), through FFmpeg's
// libraries: every modelled refresh becomes a frame stamped with its emulated time, so the video
// plays at the emulated speed and each frame holds exactly the colours the screen showed.
//
// .mkv holds ZMBV from our own encoder (host/capture/zmbv_encoder.h): the screen's colour indices and
// palette, each block a moved block of the frame before, so the view that scrolls with the lens
// costs little beside a GIF, which stores every changed rectangle whole. .mp4 holds H.264 in its
// lossless RGB form, .webm lossless VP9, for players that take nothing else.
//
// A video has one size: the frames are 640 x 480, the monitor's 4:3 picture. A screen of another
// size (the 720 x 400 text modes, 320 x 200) is stretched to it by whole pixels, as the monitor
// stretches it; 640 x 480 frames are stored pixel for pixel.
//
// The file is complete or absent (host/capture/output_file.h): FFmpeg writes through it, so a failed
// recording leaves nothing behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/capture/recorder.h"
#include "host/screen/screen_image.h"

namespace host {

constexpr int VIDEO_WIDTH = MONITOR_WIDTH;
constexpr int VIDEO_HEIGHT = MONITOR_HEIGHT;

// What a video file's extension asks for.
struct VideoFormat {
  const char* extension;  // ".mkv"
  const char* muxer;      // FFmpeg's name of the container
};
// The format for a file's extension, or null when it is not a video.
const VideoFormat* video_format_for(const std::string& path);

class VideoRecorder final : public Recorder {
 public:
  VideoRecorder();
  ~VideoRecorder() override;
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  bool open(const std::string& path, std::string& error) override;
  bool is_open() const override;
  void set_byte_limit(uint64_t bytes) override;
  bool limit_reached() const override;
  uint64_t limit_reached_at_ns() const override;
  uint64_t bytes_written() const override;
  void add_frame(const ScreenImage& image, uint64_t at_ns) override;
  bool close(uint64_t end_ns, std::string& error) override;
  void abandon() override;

  // The encoder in use ("zmbv", "libx264rgb", "ffv1", "libvpx-vp9"), once open.
  std::string encoder() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  // What a closed recording leaves to tell.
  struct Ended {
    bool limit_reached = false;
    uint64_t limit_reached_at_ns = 0;
    uint64_t bytes = 0;
  } ended_;
};

// A screen as the video's frame: 640 x 480 colour indices, or RGB bytes, other sizes stretched by
// whole pixels.
std::vector<uint8_t> video_frame_indices(const ScreenImage& image);
std::vector<uint8_t> video_frame_rgb(const ScreenImage& image);

}  // namespace host
