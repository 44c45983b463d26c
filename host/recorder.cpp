// The recorder of each kind of file.
#include "host/recorder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/gif_recorder.h"
#include "host/video_recorder.h"

namespace host {

namespace {

// Lower-cased, dot included: "Clip.GIF" gives ".gif", a name without a dot gives an empty string.
std::string extension_of(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // std::tolower is undefined for negative values, hence the unsigned char parameter for bytes
  // above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

bool is_recording_name(const std::string& path) {
  const std::string extension = extension_of(path);
  return extension == ".gif" || video_format_for(path) != nullptr;
}

std::unique_ptr<Recorder> make_recorder(const std::string& path) {
  // These tests mirror is_recording_name, so a name accepted there gets a recorder here.
  if (extension_of(path) == ".gif") return std::make_unique<GifRecorder>();
  if (video_format_for(path)) return std::make_unique<VideoRecorder>();
  return nullptr;
}

}  // namespace host
