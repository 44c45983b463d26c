// The page's build has neither libpng nor giflib: it keeps screenshots in the page instead of
// files (window.loupe.shots), and the page's settings never name a file. Should a run ask for one
// all the same, it is told plainly that this build cannot write it.
#include "host/gif_recorder.h"
#include "host/png_writer.h"

namespace host {

bool write_png(const std::string&, const ScreenImage&, std::string& error) {
  error = "this build writes no PNG files";
  return false;
}

bool read_indexed_png(const std::string&, ScreenImage&, std::string& error) {
  error = "this build reads no PNG files";
  return false;
}

GifRecorder::~GifRecorder() = default;

bool GifRecorder::open(const std::string&, std::string& error) {
  error = "this build writes no GIF files";
  return false;
}

void GifRecorder::add_frame(const ScreenImage&, uint64_t) {}

bool GifRecorder::close(uint64_t, std::string& error) {
  error = "this build writes no GIF files";
  return false;
}

}  // namespace host
