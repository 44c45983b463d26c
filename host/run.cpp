// The run: the frame hook that drives everything the host does while the program runs.
#include "host/run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/cp437_font.h"
#include "host/png_writer.h"
#include "host/text_blink.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace host {

namespace {

// What ends on the text screen, so that a terminal user of a headless run sees why it stopped.
void echo_text_screen() {
  const pc::DisplayMode mode = pc::display_mode();
  if (mode.graphics) return;
  // A cell is two bytes, the character and then its attribute, so only even offsets are read: with
  // 80 columns, row 1, column 2 is at (80 + 2) * 2 = 164.
  const uint8_t* cells = pc::linear(0xB8000);
  std::string text;
  std::size_t kept = 0;  // up to the last row that is not blank
  for (int row = 0; row < mode.height; ++row) {
    std::string line;
    for (int column = 0; column < mode.width; ++column) line += static_cast<char>(cells[(row * mode.width + column) * 2]);
    // The explicit length 2 keeps the NUL in the set; built from the literal alone, the string
    // would end before it and NUL cells would count as text.
    const std::size_t end = line.find_last_not_of(std::string(" \0", 2));
    line.resize(end == std::string::npos ? 0 : end + 1);
    text += cp437_to_utf8(line, ControlCodes::as_glyphs) + "\n";
    if (!line.empty()) kept = text.size();
  }
  // Leading blank rows are dropped too.
  text.resize(kept);
  const std::size_t first = text.find_first_not_of('\n');
  if (first != std::string::npos) std::fputs(text.c_str() + first, stderr);
}

}  // namespace

// The script's callbacks hold `this`, so the Run must stay where it was built for as long as the
// script can run.
Run::Run(const Options& options, Frontend* frontend, std::optional<Script> script)
    : options_(options), frontend_(frontend) {
  if (script) {
    script_.emplace(std::move(*script),
                    machine_sink([this](const std::string& path) { save_screenshot(path, capture_screen()); },
                                 [this] { end_now({"quit", 0}); }));
  }
  // Seconds become nanoseconds, 2.5 giving 2500000000; with no timeout the member stays empty and
  // on_frame sets no limit.
  if (const auto timeout = effective_timeout(options, frontend != nullptr)) {
    timeout_ns_ = static_cast<uint64_t>(std::llround(*timeout * 1e9));
  }
}

// The hook captures `this`; clearing it keeps the machine from calling into a destroyed Run.
Run::~Run() { pc::set_frame_hook(nullptr); }

// The recorder is opened before the frontend starts and the hook is set, so a bad output returns
// while there is nothing to undo but the power-on.
int Run::execute(const std::function<int()>& program) {
  pc::power_on(options_.profile);
  if (!options_.record.empty()) {
    std::string error;
    recorder_ = make_recorder(options_.record);
    if (!recorder_ || !recorder_->open(options_.record, error)) {
      if (!recorder_) error = options_.record + " is not a .gif, .mkv, .webm or .mp4 file";
      std::fprintf(stderr, "loupe: --record: %s\n", error.c_str());
      return EXIT_BAD_OUTPUT;
    }
  }
  if (options_.verbose) status_.emplace();
  if (frontend_) frontend_->start();
  pc::set_frame_hook([this] { on_frame(); });
  // Returns only when the program ends by itself: quit, power-off and timeout leave the process
  // from inside the hook, through end_now.
  const int status = program();
  return finish({"ended", status});
}

void Run::on_frame() {
  if (finished_) return;
  in_frame_ = true;
  // Read once, so the script, the screenshots, the recording and the timeout of this frame agree
  // on the time.
  const uint64_t now = pc::now_ns();
  if (script_) script_->run_until(now);
  const auto& timed = options_.screenshots_at;
  // A loop, since several may fall due together: with 1.0 and 1.01 s, a frame at 1.014 s writes
  // both. An entry not yet due holds back those after it, so the list relies on rising times.
  while (next_timed_screenshot_ < timed.size() &&
         now >= static_cast<uint64_t>(std::llround(timed[next_timed_screenshot_].seconds * 1e9))) {
    save_screenshot(timed[next_timed_screenshot_++].file, capture_screen());
  }
  // Kept anew on each graphics frame, because the screen may be back in text mode by the time
  // finish writes it.
  if (!options_.screenshot_last_graphics.empty() && pc::display_mode().graphics) last_graphics_ = capture_screen();
  if (recorder_ && recorder_->is_open() && static_cast<double>(now) >= options_.record_from * 1e9) {
    recorder_->add_frame(capture_screen(text_blink_at_frame(pc::counters().retraces)), now);
  }
  if (status_) status_->frame();
  if (frontend_ && frontend_->frame() == FrameResult::power_off) end_now({"power_off", 0});
  // Tested last: a script's quit or a power-off in the same frame wins, and the status is then 0.
  if (timeout_ns_ && now >= *timeout_ns_) {
    std::fprintf(stderr, "loupe: stopped after %.6g s of emulated time: the program had not ended (--timeout)\n",
                 static_cast<double>(*timeout_ns_) / 1e9);
    end_now({"timeout", EXIT_TIMEOUT});
  }
  in_frame_ = false;
}

void Run::save_screenshot(const std::string& path, const ScreenImage& image) {
  std::string error;
  if (!write_png(path, image, error)) std::fprintf(stderr, "loupe: screenshot %s: %s\n", path.c_str(), error.c_str());
}

// The first call does the work; a later one writes nothing and just hands back the status it was
// given.
int Run::finish(const RunEnd& end) {
  if (finished_) return end.exit_status;
  finished_ = true;
  // Inside the hook the hook itself is running: leave it in place (it does nothing now).
  if (!in_frame_) pc::set_frame_hook(nullptr);
  if (frontend_) frontend_->stop();
  if (recorder_ && recorder_->is_open()) {
    std::string error;
    if (!recorder_->close(pc::now_ns(), error)) std::fprintf(stderr, "loupe: --record: %s\n", error.c_str());
  }
  if (status_) status_->finish();

  if (!options_.screenshot.empty()) save_screenshot(options_.screenshot, capture_screen());
  if (!options_.screenshot_last_graphics.empty()) {
    if (last_graphics_) {
      save_screenshot(options_.screenshot_last_graphics, *last_graphics_);
    } else {
      std::fprintf(stderr, "loupe: --screenshot-last-graphics: the run showed no graphics frame\n");
    }
  }
  // The index stands at the first screenshot not taken, so these are the ones whose time never
  // came.
  for (std::size_t i = next_timed_screenshot_; i < options_.screenshots_at.size(); ++i) {
    std::fprintf(stderr, "loupe: --screenshot-at %g: the run ended at %.3f s, no screenshot taken\n",
                 options_.screenshots_at[i].seconds, static_cast<double>(pc::now_ns()) / 1e9);
  }
  if (!options_.dump_state.empty()) {
    std::string error;
    if (!write_state_dump(options_.dump_state, describe_state(end), error)) {
      std::fprintf(stderr, "loupe: --dump-state %s: %s\n", options_.dump_state.c_str(), error.c_str());
    }
  }
  if (!frontend_) echo_text_screen();
  std::fflush(stdout);
  std::fflush(stderr);
  return end.exit_status;
}

// std::exit does not unwind the stack, so a Run living there is not destroyed: finish has to close
// the recording and write the outputs first.
void Run::end_now(const RunEnd& end) { std::exit(finish(end)); }

}  // namespace host
