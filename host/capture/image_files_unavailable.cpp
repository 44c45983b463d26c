// The page's build has neither libpng, giflib nor FFmpeg: it keeps screenshots in the page
// instead of files (window.loupe.shots), and the page's settings never name a file. Should a run
// ask for one all the same, it is told plainly that this build cannot write it.
#include "host/capture/png_writer.h"
#include "host/capture/recorder_factory.h"

namespace host {

namespace {

class NoRecorder final : public Recorder {
 public:
  bool open(const std::string&, std::string& error) override {
    error = "this build records no files";
    return false;
  }
  bool is_open() const override { return false; }
  void set_byte_limit(uint64_t) override {}
  bool limit_reached() const override { return false; }
  uint64_t limit_reached_at_ns() const override { return 0; }
  uint64_t bytes_written() const override { return 0; }
  void add_frame(const ScreenImage&, uint64_t) override {}
  bool close(uint64_t, std::string& error) override {
    error = "this build records no files";
    return false;
  }
  void abandon() override {}
};

}  // namespace

bool write_png(const std::string&, const ScreenImage&, std::string& error) {
  error = "this build writes no PNG files";
  return false;
}

bool read_indexed_png(const std::string&, ScreenImage&, std::string& error) {
  error = "this build reads no PNG files";
  return false;
}

std::unique_ptr<Recorder> make_recorder(const std::string&) { return std::make_unique<NoRecorder>(); }

}  // namespace host
