// The recorder of each kind of file.
#include "host/capture/recorder_factory.h"

#include "host/capture/gif_recorder.h"
#include "host/capture/video_recorder.h"

namespace host {

std::unique_ptr<Recorder> make_recorder(const std::string& path) {
  if (video_format_for(path)) return std::make_unique<VideoRecorder>();
  return std::make_unique<GifRecorder>();
}

}  // namespace host
