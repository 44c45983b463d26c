// The run: the frame hook that drives everything the host does while the program runs.
#include "host/run/run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/capture/png_writer.h"
#include "host/capture/recorder_factory.h"
#include "host/cli/stop_signals.h"
#include "host/screen/cp437_font.h"
#include "host/screen/text_blink.h"
#include "platform/machine.h"

namespace host {

namespace {

constexpr uint64_t BYTES_PER_MB = 1'000'000;
// How long a recording shows the run's final screen, so that a player shows it at all.
constexpr uint64_t FINAL_FRAME_HOLD_NS = 1'000'000'000;

// What the text screen shows, copied to standard error, so that the user sees why the program
// stopped wherever the run was shown. False when it shows nothing.
bool echo_text_screen() {
  const pc::DisplayMode mode = pc::display_mode();
  if (mode.graphics) return false;
  const uint8_t* cells = pc::text_screen();
  std::string text;
  std::size_t kept = 0;  // up to the last row that is not blank
  for (int row = 0; row < mode.height; ++row) {
    std::string line;
    for (int column = 0; column < mode.width; ++column) line += static_cast<char>(cells[(row * mode.width + column) * 2]);
    const std::size_t end = line.find_last_not_of(std::string(" \0", 2));
    line.resize(end == std::string::npos ? 0 : end + 1);
    text += cp437_to_utf8(line, ControlCodes::as_glyphs) + "\n";
    if (!line.empty()) kept = text.size();
  }
  // Leading blank rows are dropped too.
  text.resize(kept);
  const std::size_t first = text.find_first_not_of('\n');
  if (first == std::string::npos) return false;
  std::fputs(text.c_str() + first, stderr);
  return true;
}

// The host's own words for a start-up that stopped: the machine it was tried on, and where the
// program's files were looked for. A program that left no word on the text screen stopped where
// it writes none: no 640 x 480 mode with 256 colours could be set and verified.
std::string stopped_start_reason(const Options& options, bool program_said_why) {
  const pc::Profile& profile = pc::profile();
  // Without a ROM there is no video BIOS, and so none of its VESA extensions.
  const bool vbe = profile.vbe && profile.rom_address != 0;
  char machine[160];
  std::snprintf(machine, sizeof machine, "the emulated %s with %u KB of video memory, %s VESA BIOS extensions",
                pc::chipset_name(profile.chipset), static_cast<unsigned>(profile.vram_kb),
                vbe ? "with the" : "without");
  char reason[512];
  if (program_said_why) {
    std::snprintf(reason, sizeof reason, "the program could not start (on %s; data.fnt and tafi3.pcx looked for in %s)",
                  machine, options.data_dir.empty() ? "the current directory" : options.data_dir.c_str());
  } else {
    std::snprintf(reason, sizeof reason, "the program could not start: no 640 x 480 mode with 256 colours on %s",
                  machine);
  }
  return reason;
}

// Text broken into lines of at most `columns` characters at the spaces (a longer word is cut),
// each line ending in CR LF, as a DOS program writes to the console.
std::string console_lines(const std::string& text, std::size_t columns) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      out += line + "\r\n";
      line.clear();
    }
    while (word.size() > columns) {
      out += word.substr(0, columns) + "\r\n";
      word.erase(0, columns);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += line + "\r\n";
  return out;
}

// Tells why the start-up stopped on standard error (the program's own words from the text screen
// first), and leaves the host's line on the emulated text screen below them, where the window,
// the recording, the screenshot and the state dump show it.
void tell_stopped_start(const Options& options) {
  const bool program_said_why = echo_text_screen();
  const std::string reason = "loupe: " + stopped_start_reason(options, program_said_why);
  std::fprintf(stderr, "%s\n", reason.c_str());
  const pc::DisplayMode mode = pc::display_mode();
  if (mode.graphics) return;
  std::string text = pc::cursor_column() != 0 ? "\r\n" : "";
  // A line as wide as the screen would wrap by itself and then end once more: one column less.
  text += console_lines(reason, mode.width - 1u);
  pc::console_message(text.c_str());
}

}  // namespace

Run::Run(const Options& options, Frontend* frontend, std::optional<Script> script)
    : options_(options), frontend_(frontend) {
  if (script) {
    script_.emplace(std::move(*script),
                    machine_sink([this](const std::string& path) { save_screenshot("screenshot", path, capture_screen()); },
                                 [this] { end_now({"quit", EXIT_ENDED}); }));
  }
  if (const auto timeout = effective_timeout(options, frontend != nullptr)) {
    timeout_ns_ = static_cast<uint64_t>(std::llround(*timeout * 1e9));
  }
}

Run::~Run() {
  pc::set_frame_hook(nullptr);
  pc::set_wake_hook(nullptr);
}

// The machine wakes the script runner when its next key or mouse event is due; a screenshot or
// quit is left to the retrace (which also wakes it again after one).
void Run::wake_for_script() {
  const uint64_t next = script_->next_wake_ns();
  pc::wake_at(next == ~uint64_t{0} ? pc::NO_WAKE : next);
}

bool Run::may_start_before_window(const Options& options, bool has_script) {
  return !has_script && options.real_time.value_or(true) && options.record.empty() && !options.verbose;
}

void Run::settle_window(bool wait) {
  if (window_known_ || (!wait && frontend_->opening())) return;
  window_known_ = true;
  if (std::string why; !frontend_->opened(why)) {
    window_error_ = why.empty() ? "the window could not be opened" : why;
#ifndef __EMSCRIPTEN__
    throw WindowFailed{};
#endif
  }
  let_effects_out();
}

void Run::let_effects_out() {
  window_known_ = true;
  if (window_opened_hook_) window_opened_hook_();
  // What the program wrote meanwhile was kept back.
  std::fputs(pc::stdout_text().c_str(), stdout);
  std::fflush(stdout);
  pc::set_stdout_echo(true);
}

int Run::execute(const std::function<int()>& program) {
  pc::power_on(options_.profile);
  window_known_ = frontend_ == nullptr || !frontend_->opening();
  if (!window_known_) pc::set_stdout_echo(false);
  if (!options_.record.empty()) {
    std::string error;
    recorder_ = make_recorder(options_.record);
    if (!recorder_->open(options_.record, error)) {
      std::fprintf(stderr, "loupe: --record %s: %s\n", options_.record.c_str(), error.c_str());
      recorder_.reset();
      return EXIT_BAD_OUTPUT;
    }
    recorder_->set_byte_limit(uint64_t{options_.record_limit_mb} * BYTES_PER_MB);
  }
  if (options_.verbose) status_.emplace();
  catch_stop_signals();
  if (frontend_) frontend_->start();
  pc::set_frame_hook([this] { on_frame(); });
  if (script_) {
    pc::set_wake_hook([this] {
      if (finished_) return;
      script_->run_until(pc::now_ns(), ScriptMoment::wake);
      wake_for_script();
    });
    wake_for_script();
  }
#ifndef __EMSCRIPTEN__
  try {
    const int status = program();
    return finish({"ended", status});
  } catch (const CutOff& cut) {
    // finish() ran where the run was cut off; the program's stack is unwound up to here, and
    // its memory goes back as a DOS program's does at its end.
    pc::release_program_memory();
    return cut.exit_status;
  } catch (const WindowFailed&) {
    // Nothing of the run went out; its machine is left as a cut-off run leaves it.
    finished_ = true;
    pc::release_program_memory();
    pc::set_stdout_echo(true);
    return EXIT_ENDED;
  }
#else
  const int status = program();
  return finish({"ended", status});
#endif
}

bool Run::timed_screenshot_due(uint64_t now) const {
  const auto& at = options_.screenshots_at;
  return next_timed_screenshot_ < at.size() &&
         now >= static_cast<uint64_t>(std::llround(at[next_timed_screenshot_].seconds * 1e9));
}

void Run::on_frame() {
  if (finished_) return;
  in_frame_ = true;
  const auto hook_start = StatusLine::Clock::now();
  const uint64_t now = pc::now_ns();
  if (!window_known_) {
    // Before anything of this retrace leaves the process, the window's fate is waited for.
    const bool screenshot_due = timed_screenshot_due(now);
    if (stop_signal() != 0 && frontend_->opening()) {
      // A display that does not answer would hold the power-off for ever: the run ends now, as
      // the window's, without it.
      let_effects_out();
    } else {
      settle_window(screenshot_due || stop_signal() != 0 || (timeout_ns_ && now >= *timeout_ns_));
    }
  }
  if (script_) {
    script_->run_until(now, ScriptMoment::retrace);
    wake_for_script();
  }
  while (timed_screenshot_due(now)) {
    save_screenshot("--screenshot-at", options_.screenshots_at[next_timed_screenshot_++].file, capture_screen());
  }
  if (!options_.screenshot_last_graphics.empty() && pc::display_mode().graphics) last_graphics_ = capture_screen();
  if (recorder_ && recorder_->is_open() && !recorder_->limit_reached() &&
      static_cast<double>(now) >= options_.record_from * 1e9) {
    recorder_->add_frame(monitor_frame(capture_screen(text_blink_at_frame(pc::counters().retraces))), now);
    note_recording_limit();
  }
  if (status_) status_->frame();
  if (frontend_ && frontend_->frame() == FrameResult::power_off) {
    settle_window(true);
    if (const std::string why = frontend_->power_off_reason(); !why.empty()) {
      std::fprintf(stderr, "loupe: %s: the machine is powered off at %.3f s of emulated time\n", why.c_str(),
                   static_cast<double>(now) / 1e9);
    }
    end_now({"power_off", EXIT_ENDED});
  }
  if (const int signal = stop_signal(); signal != 0) {
    std::fprintf(stderr, "loupe: %s: the machine is powered off at %.3f s of emulated time\n",
                 stop_signal_name(signal).c_str(), static_cast<double>(now) / 1e9);
    end_now({"power_off", EXIT_ENDED});
  }
  if (timeout_ns_ && now >= *timeout_ns_) {
    std::fprintf(stderr, "loupe: stopped after %.6g s of emulated time: the program had not ended (--timeout)\n",
                 static_cast<double>(*timeout_ns_) / 1e9);
    end_now({"timeout", EXIT_TIMEOUT});
  }
  if (status_) status_->frame_hook_took(StatusLine::Clock::now() - hook_start);
  in_frame_ = false;
}

void Run::save_screenshot(const std::string& what, const std::string& path, const ScreenImage& image) {
  std::string error;
  if (!write_png(path, image, error)) output_failed(what, path, error);
}

void Run::output_failed(const std::string& what, const std::string& path, const std::string& error) {
  std::fprintf(stderr, "loupe: %s %s: %s; the file was not written\n", what.c_str(), path.c_str(), error.c_str());
  outputs_failed_ = true;
}

void Run::note_recording_limit() {
  if (limit_noted_ || !recorder_ || !recorder_->limit_reached()) return;
  limit_noted_ = true;
  std::fprintf(stderr,
               "loupe: --record %s: the recording reached --record-limit %u MB at %.3f s of emulated time and "
               "ends there\n",
               options_.record.c_str(), static_cast<unsigned>(options_.record_limit_mb),
               static_cast<double>(recorder_->limit_reached_at_ns()) / 1e9);
}

int Run::finish(const RunEnd& end) {
  if (finished_) return end.exit_status;
  settle_window(true);
  finished_ = true;
  if (end.reason == "ended" && end.exit_status == EXIT_COULD_NOT_START) tell_stopped_start(options_);
  // Inside the hook the hook itself is running: leave it in place (it does nothing now).
  if (!in_frame_) pc::set_frame_hook(nullptr);
  pc::wake_at(pc::NO_WAKE);
  const uint64_t end_ns = pc::now_ns();
  char ended_at[64];
  std::snprintf(ended_at, sizeof ended_at, "the run ended at %.3f s", static_cast<double>(end_ns) / 1e9);
  if (recorder_ && recorder_->is_open()) {
    std::string error;
    if (static_cast<double>(end_ns) < options_.record_from * 1e9) {
      recorder_->abandon();
      char why[128];
      std::snprintf(why, sizeof why, "%s, before --record-from %g", ended_at, options_.record_from);
      output_failed("--record", options_.record, why);
    } else {
      // The screen as the run leaves it ends the recording: a program that ends prints its
      // closing lines after its last retrace, and no frame would show them.
      if (!recorder_->limit_reached()) recorder_->add_frame(monitor_frame(capture_screen()), end_ns);
      if (!recorder_->close(end_ns + FINAL_FRAME_HOLD_NS, error)) output_failed("--record", options_.record, error);
      note_recording_limit();
    }
  }
  if (status_) status_->finish();

  if (!options_.screenshot.empty()) save_screenshot("--screenshot", options_.screenshot, capture_screen());
  if (!options_.screenshot_last_graphics.empty()) {
    if (last_graphics_) {
      save_screenshot("--screenshot-last-graphics", options_.screenshot_last_graphics, *last_graphics_);
    } else {
      std::fprintf(stderr, "loupe: --screenshot-last-graphics: the run showed no graphics frame\n");
    }
  }
  for (std::size_t i = next_timed_screenshot_; i < options_.screenshots_at.size(); ++i) {
    char why[128];
    std::snprintf(why, sizeof why, "%s, before %g s", ended_at, options_.screenshots_at[i].seconds);
    output_failed("--screenshot-at", options_.screenshots_at[i].file, why);
  }
  // An output that failed turns a run that went well into status 4; a start-up that stopped
  // keeps its own status, the more important news.
  RunEnd result = end;
  if (frontend_) frontend_->end_outputs();
  if (frontend_ && frontend_->output_failed()) outputs_failed_ = true;
  // The program's closing lines went to standard output: a pipe whose reader is gone (SIGPIPE is
  // a write error here) or a full device lost them.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("loupe: standard output could not be written (closed by its reader, or full): the program's "
               "closing lines were not all written\n",
               stderr);
    outputs_failed_ = true;
  }
  if (outputs_failed_ && result.exit_status != EXIT_COULD_NOT_START) result.exit_status = EXIT_OUTPUT_FAILED;
  if (!options_.dump_state.empty()) {
    std::string error;
    if (!write_state_dump(options_.dump_state, describe_state(result), error)) {
      output_failed("--dump-state", options_.dump_state, error);
      if (result.exit_status != EXIT_COULD_NOT_START) result.exit_status = EXIT_OUTPUT_FAILED;
    }
  }
  std::fflush(stderr);
  if (frontend_) {
    // The program's last screen stays until the user has read it.
    if (end.reason == "ended" && !options_.exit_at_end) frontend_->hold_last_screen();
    frontend_->stop();
  }
  return result.exit_status;
}

void Run::end_now(const RunEnd& end) {
  const int status = finish(end);
#ifdef __EMSCRIPTEN__
  // The page's run has no exception handling on its stack (Asyncify saves and resumes it); the
  // page is single-threaded, so nothing runs on while the runtime exits.
  std::exit(status);
#else
  throw CutOff{status};
#endif
}

}  // namespace host
